#pragma once

#include <string>
#include <vector>

#include "Job.h"
#include "images/Raster.h"

namespace bake {

// Adds the jobs of art/images, art/atlases, art/fonts, art/particles and art/layouts (art/README.md tells how
// each is written). Every source is checked here or when its job runs; a bad one fails with the file and why.
void planImages(const Context& context, Plan& plan);

}  // namespace bake

namespace bake::images {

// One picture of the game, as art/images describes it.
struct PictureDefinition {
  std::string name;       // its path under Resources, such as "loading/progress.png"
  std::string source;     // the SVG it is drawn from (absolute)
  std::string definedIn;  // the file that asks for it, for messages
  RenderOptions options;
  int pad = 0;
  int borderWidth = 0;
  Color borderColor{255, 255, 255, 255};
  int quality = 90;                      // JPEG only
  Color background{255, 255, 255, 255};  // JPEG only: what shows through transparent pixels
  bool loose = false;                    // also written as its own file when it is in an atlas
  std::vector<std::string> inputs;       // every file it is made from
  std::string recipe;                    // every setting that shapes it
};

// Every picture of art/images; problems go to the plan.
std::vector<PictureDefinition> readPictures(const std::string& artDir, Plan& plan);
// Renders a picture with its margin and border.
bool renderPicture(const PictureDefinition& definition, Image& out, std::string& error);
// The installed emoji drawing of a code such as "1F981" (empty when the emoji set is not installed).
std::string emojiFile(const std::string& code);

}  // namespace bake::images
