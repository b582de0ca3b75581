/*
 * Holds fixed lists as inline constants, so the source files that include them share one copy. The
 * chicken tables run in parallel: the position is the level, and one index from 0 to 10 picks
 * skin, scale and animation names together. Adding or moving a level therefore means changing each
 * of these tables at the same position. Indexing a vector with [] checks no bounds, so a level has
 * to be kept within 0 to 10 before it is used.
 */
#pragma once

#include <string>
#include <vector>

// The game's shared tables. Nothing writes them after load.

// Lower-case language names; nothing reads them.
inline const std::vector<std::string> languageCodes = {"en", "fr", "ge", "pt", "es", "it", "nl", "rs",
                                                       "tr", "jp", "kr", "cn", "vi", "id", "th"};

// The pictures of the connect-the-dots game in menu order; they also begin the pictures' file names and keys,
// so "SCRARECROW" keeps its spelling.
inline const std::vector<std::string> itemNames = {
    "APPLE",    "BOAT",     "BANANA",     "FLOWER",      "HEART",       "PEAR", "MUSHROOM", "SNOWMAN",
    "BELL",     "STAR",     "BUTTERFLY",  "YACHT",       "DINOSAUR",    "CAT",  "CHICKEN",  "BEARBALL",
    "GOBLIN",   "WHALE",    "HIPPO",      "BEARCANDY",   "LION",        "SWAN", "RACCOON",  "PENGUIN",
    "SQUIRREL", "KANGAROO", "SCRARECROW", "HAPPYFLOWER", "SMILEFLOWER", "HORSE"};

// The visual themes of the number plays.
inline const std::vector<std::string> themeNames = {"banana", "bubble", "egg",  "firework", "flower",
                                                    "grass",  "light",  "rain", "rocket",   "train"};

// Chicken looks by level 0 to 10 (level 0 is the egg).
inline const std::vector<std::string> roosterSkins = {"EGG",          "GA LV1",       "GA TRONG LV2", "GA TRONG LV3",
                                                      "GA TRONG LV4", "GA TRONG LV5", "GA TRONG LV6", "GA TRONG LV7",
                                                      "GA TRONG LV8", "GA TRONG 9",   "GA TRONG 10"};
// After the egg these are bare numbers: level 3 is "3" here but "GA TRONG LV3" for the rooster.
inline const std::vector<std::string> henSkins = {"EGG", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
// Goes with the rooster skin at the same position: level 2 pairs "GA TRONG LV2" with 0.6, and
// level 10 pairs "GA TRONG 10" with 1.4.
inline const std::vector<double> roosterScales = {1.0, 1.0, 0.6, 0.6, 0.8, 0.75, 0.6, 0.9, 0.9, 1.0, 1.4};
// Hens have their own factors: level 4 gives 1.2 here and 0.8 for a rooster, so the two lists are
// not interchangeable.
inline const std::vector<double> henScales = {1.0, 1.0, 1.0, 1.0, 1.2, 0.7, 0.6, 0.65, 0.85, 1.0, 1.0};

inline const std::vector<std::string> roosterIdleAnimations = {"IDLE LV0", "IDLE LV1", "IDLE LV2", "IDLE LV3",
                                                               "IDLE LV4", "IDLE LV5", "IDLE LV6", "IDLE LV7",
                                                               "IDLE LV8", "IDLE LV9", "IDLE LV10"};
// The first two names begin in lower case, unlike the rooster's. Strings compare by case, so "idle
// LV1" and "IDLE LV1" are different names.
inline const std::vector<std::string> henIdleAnimations = {"idle LV0", "idle LV1", "IDLE LV2", "IDLE LV3",
                                                           "IDLE LV4", "IDLE LV5", "IDLE LV6", "IDLE LV7",
                                                           "IDLE LV8", "IDLE LV9", "IDLE LV10"};
inline const std::vector<std::string> roosterEatingAnimations = {"EATING LV0", "EATING LV1", "EATING LV2", "EATING LV3",
                                                                 "EATING LV4", "EATING LV5", "EATING LV6", "EATING LV7",
                                                                 "EATING LV8", "EATING LV9", "EATING LV10"};
// Level 1 is "EATING1", without the space and "LV" of its neighbours, so a name has to be taken
// from the list and not built from the level number.
inline const std::vector<std::string> henEatingAnimations = {"EATING LV0", "EATING1",    "EATING LV2", "EATING LV3",
                                                             "EATING LV4", "EATING LV5", "EATING LV6", "EATING LV7",
                                                             "EATING LV8", "EATING LV9", "EATING LV10"};
inline const std::vector<std::string> roosterRunAnimations = {"RUN LV0", "RUN LV1", "RUN LV2", "RUN LV3",
                                                              "RUN LV4", "RUN LV5", "RUN LV6", "RUN LV7",
                                                              "RUN LV8", "RUN LV9", "RUN LV10"};
// A copy made during start-up. It has to stay below roosterRunAnimations, because it reads that
// list while being initialised and the order of definition decides which is ready first.
inline const std::vector<std::string> henRunAnimations = roosterRunAnimations;
inline const std::vector<std::string> roosterHungryAnimations = {"HUNGRY LV0", "HUNGRY LV1", "HUNGRY LV2", "HUNGRY LV3",
                                                                 "HUNGRY LV4", "HUNGRY LV5", "HUNGRY LV6", "HUNGRY LV7",
                                                                 "HUNGRY LV8", "HUNGRY LV9", "HUNGRY LV10"};
// Only level 1 departs from the rooster's list, with "hungry" in lower case.
inline const std::vector<std::string> henHungryAnimations = {"HUNGRY LV0", "hungry LV1", "HUNGRY LV2", "HUNGRY LV3",
                                                             "HUNGRY LV4", "HUNGRY LV5", "HUNGRY LV6", "HUNGRY LV7",
                                                             "HUNGRY LV8", "HUNGRY LV9", "HUNGRY LV10"};
inline const std::vector<std::string> roosterHappyAnimations = {"HAPPY LV0", "HAPPY LV1", "HAPPY LV2", "HAPPY LV3",
                                                                "HAPPY LV4", "HAPPY LV5", "HAPPY LV6", "HAPPY LV7",
                                                                "HAPPY LV8", "HAPPY LV9", "HAPPY LV10"};
// Copied like the run names: an edit to the rooster's list changes the hen's too, so a hen name
// that differs needs a list of its own.
inline const std::vector<std::string> henHappyAnimations = roosterHappyAnimations;
