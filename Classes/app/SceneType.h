#pragma once

// The screens the scene switcher can build, passed as a plain 32-bit integer (any value, checked on use).
enum SceneType : int {
  HOME_SCENE = 0,
  SELECT_MODE_SCENE = 1,
  NUMBER_SCENE = 2,
  COUNTING_SCENE = 3,
  NUMBER_PUZZLE = 4,
  SELECT_PUZZLE_NUMBERS_SCENE = 5,
  SELECT_ANSWER_SCENE = 6,
  CHICKEN_SCENE = 7,
  MENU_NUMBER_GAME = 8,
  NUMBER_TRACING = 9,
  TOWER_GAME = 10,
  LOAD_SCENE = 11,
  MENU_CHOOSE_NUMBER_SCENE = 12,
};
