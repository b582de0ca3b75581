/*
 * Plans and carries out the baking of the digit art. planDigits() reads the strokes and plays
 * once, shares them between the jobs, and queues one job for the layouts and one for each look
 * file it can read; the writing happens later, when a job's run function is called. A LookJob
 * first gathers images and their sizes, packs them into an atlas, then passes the sizes to
 * skeletonJson() and draws the pictures last. The image names chosen here must match those the
 * skeletons refer to.
 */
#include "digits/Digits.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "digits/Looks.h"
#include "images/Atlas.h"
#include "images/Raster.h"
#include "images/Source.h"

namespace bake {

namespace fs = std::filesystem;
using nlohmann::json;

namespace digits {

namespace {

// Keeps two decimals, so 12.3456 is written as 12.35.
double round2(double v) { return std::round(v * 100) / 100; }

// The error from creating the folder is dropped; the result is that of writeFile().
bool writeText(const std::string& path, const std::string& text, std::string& error) {
  std::error_code ignored;
  fs::create_directories(fs::path(path).parent_path(), ignored);
  return images::writeFile(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

// Encoding comes before writing, so a failed encode leaves the file at `path` as it was.
bool writePng(const std::string& path, const images::Image& image, std::string& error) {
  std::vector<uint8_t> bytes;
  std::error_code ignored;
  fs::create_directories(fs::path(path).parent_path(), ignored);
  return images::encodePng(image, bytes, error) && images::writeFile(path, bytes, error);
}

// `out` is replaced only when the drawing succeeds; on failure it still holds the previous image.
bool renderText(const std::string& svg, const std::string& base, images::Image& out, std::string& error) {
  images::Rendered rendered;
  if (!images::renderSvgText(svg, base, {}, rendered, error)) return false;
  out = std::move(rendered.image);
  return true;
}

// A round dot of `size` points: a fill and, when `ring` > 0, a ring inside its edge.
std::string dotSvg(double size, const std::string& fill, const std::string& ring, double ringWidth) {
  std::ostringstream svg;
  double r = size / 2;
  svg << "<svg xmlns='http://www.w3.org/2000/svg' width='" << size << "' height='" << size << "'>";
  // The stroke is centred on the circle's edge, so the radius gives up half the ring's width and
  // another half point as margin. Size 40 with a ring of 4 gives 20 - 2 - 0.5 = 17.5, and the
  // ring's outer edge lies at 19.5.
  svg << "<circle cx='" << r << "' cy='" << r << "' r='" << (r - ringWidth / 2 - 0.5) << "' fill='" << fill << "'";
  if (ringWidth > 0) svg << " stroke='" << ring << "' stroke-width='" << ringWidth << "'";
  svg << "/></svg>";
  return svg.str();
}

// The drawing's definitions (gradients, patterns) and one group's contents, as SVG text.
struct DrawingParts {
  // Whole defs elements, their tags included, joined one after another.
  std::string defs;
  std::map<std::string, std::string> groups;  // id -> its children
};

// Adds to `out`, which callers pass in empty. Only defs directly under the root element are
// collected, while groups are found by id at any depth.
bool readDrawingParts(const std::string& file, DrawingParts& out, std::string& error) {
  pugi::xml_document doc;
  if (!doc.load_file(file.c_str())) {
    error = file + ": not readable SVG";
    return false;
  }
  for (auto node : doc.document_element().children("defs")) {
    std::ostringstream text;
    node.print(text, "", pugi::format_raw);
    out.defs += text.str();
  }
  for (auto node : doc.select_nodes("//*[@id]")) {
    std::ostringstream text;
    // Only the children are kept, so a transform or fill set on the element itself does not reach
    // the copies made from it.
    for (auto child : node.node().children()) child.print(text, "", pugi::format_raw);
    out.groups[node.node().attribute("id").value()] = text.str();
  }
  return true;
}

// The tag is left open so that each caller can add its own size. The xlink namespace is declared
// for copied definitions that use xlink:href.
const char* kSvgHead = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'";

// A tile repeated along a stroke's length: a whole number of tiles, each stretched a little to fit.
std::string stripSvg(const DrawingParts& parts, const Layer& layer, double length) {
  // A length of 250 and a period of 40 give 6.25, so 6 tiles of about 41.67 each, stretched by
  // about 1.04. The minimum of 1 keeps a very short stroke from dividing by zero on the next line.
  int count = std::max(1, int(std::lround(length / layer.period)));
  double period = length / count;
  // The image needs a whole number of pixels, while the tiles are laid out on the exact length;
  // the two differ by half a pixel at most unless the stroke is shorter than that.
  int width = std::max(1, int(std::lround(length)));
  std::ostringstream svg;
  svg << kSvgHead << " width='" << width << "' height='" << layer.width << "' viewBox='0 0 " << width << " "
      << layer.width << "'>" << parts.defs;
  // Tiles are scaled along x only and keep their own height. at() throws for an unknown tile, so
  // run() checks the group before it calls this.
  for (int i = 0; i < count; ++i)
    svg << "<g transform='translate(" << period * i << " 0) scale(" << period / layer.period << " 1)'>"
        << parts.groups.at(layer.tile) << "</g>";
  svg << "</svg>";
  return svg.str();
}

// A picture of the digit in the look's fill: its strokes as bands with a ring, on the digit's box.
std::string pictureSvg(const DrawingParts& parts, const LookFile& file, const Digit& digit, const Strokes& strokes) {
  std::ostringstream svg;
  svg << kSvgHead << " width='" << strokes.boxWidth << "' height='" << strokes.boxHeight << "'>" << parts.defs;
  std::ostringstream paths;
  for (auto& stroke : digit.strokes) {
    // SVG reads the pairs after an M's first point as lines, so one letter is enough for a stroke,
    // and the next M starts a new piece without joining the two.
    paths << "M";
    // Skeleton points are centred with y up, SVG counts from the top left with y down. In a box of
    // 200 by 300 the point (0, 50) lands on 100,100.
    for (auto& p : stroke.points)
      paths << " " << round2(p.x + strokes.boxWidth / 2) << "," << round2(strokes.boxHeight / 2 - p.y);
    paths << " ";
  }
  auto band = [&](double width, const std::string& paint) {
    svg << "<path d='" << paths.str() << "' fill='none' stroke='" << paint << "' stroke-width='" << width
        << "' stroke-linecap='round' stroke-linejoin='round'/>";
  };
  // The wider band is painted first and shows only as a rim round the second one. A width of 40
  // with a ring of 4 is painted 48 wide, leaving 4 on either side.
  band(file.pictureWidth + 2 * file.pictureRingWidth, file.pictureRing);
  band(file.pictureWidth, file.pictureFill);
  if (!file.thing.empty()) {
    // As many things as the digit counts, evenly along the whole digit.
    double total = 0;
    for (auto& stroke : digit.strokes) total += stroke.length();
    for (int i = 0; i < digit.value; ++i) {
      // Four things on a total of 400 sit at 50, 150, 250 and 350. Digit 0 does not enter the
      // loop, so there is no division by zero.
      double along = total * (i + 0.5) / digit.value;
      // Turns the distance along the digit into one along a stroke: with strokes of 100 and 300,
      // 150 becomes 50 on the second. The last stroke takes whatever is left.
      size_t k = 0;
      while (k + 1 < digit.strokes.size() && along > digit.strokes[k].length()) along -= digit.strokes[k++].length();
      Point p = digit.strokes[k].at(along);
      svg << "<g transform='translate(" << round2(p.x + strokes.boxWidth / 2) << " "
          << round2(strokes.boxHeight / 2 - p.y) << ") scale(" << file.thingSize / 100 << ")'>"
          << parts.groups.at(file.thing) << "</g>";
    }
  }
  svg << "</svg>";
  return svg.str();
}

// Everything one look file makes: its skeletons, their atlas and its pictures.
struct LookJob {
  LookFile file;
  // Shared with the other jobs and read only. The pointers keep the data alive after planDigits()
  // has returned.
  std::shared_ptr<const Strokes> strokes;
  std::shared_ptr<const Plays> plays;

  // Skeleton outputs with the look and digit that make them.
  std::vector<std::tuple<std::string, const Look*, int>> skeletons() const {
    // The entries point at looks inside `file`, so the list must not outlive this job.
    std::vector<std::tuple<std::string, const Look*, int>> list;
    for (int n = 0; n <= 9; ++n) list.push_back({file.folder + "/" + std::to_string(n) + ".json", &file.main, n});
    for (auto& [name, look] : file.extras) {
      // This one extra stands for ten files. Any other extra belongs to digit 0 alone and keeps
      // its name as the file name.
      if (name == "{n}_finish")
        for (int n = 0; n <= 9; ++n) list.push_back({file.folder + "/" + std::to_string(n) + "_finish.json", &look, n});
      else
        list.push_back({file.folder + "/" + name + ".json", &look, 0});
    }
    return list;
  }
  std::vector<std::string> pictures() const {
    std::vector<std::string> list;
    if (file.picture.empty()) return list;
    for (int n = 0; n <= 9; ++n) {
      std::string name = file.picture;
      // readLookFile() has refused a picture name without {n}, so find() succeeds here.
      name.replace(name.find("{n}"), 3, std::to_string(n));
      list.push_back(name);
    }
    return list;
  }
  // The plan stores this list before anything is made, so it must name exactly the files run()
  // writes. A new output has to be added in both places.
  std::vector<std::string> outputs() const {
    std::vector<std::string> list;
    for (auto& [name, look, n] : skeletons()) list.push_back(name);
    list.push_back(file.folder + "/" + file.atlas + ".atlas");
    list.push_back(file.folder + "/" + file.atlas + ".png");
    for (auto& name : pictures()) list.push_back(name);
    return list;
  }

  // Stops at the first error and leaves the files written so far in place. The checks on tiles and
  // things come before the code that looks them up with at(), which would throw.
  bool run(const Context& context, std::string& error) const {
    DrawingParts parts;
    if (!file.drawing.empty() && !readDrawingParts(file.drawing, parts, error)) return false;
    std::string base = file.drawing.empty() ? file.file : file.drawing;
    std::vector<images::Picture> pictures;
    // The pixel size of each image by name; skeletonJson() sizes the riders from it.
    std::map<std::string, std::pair<double, double>> regions;
    // Names already drawn. The main look and a finish of the same digit can ask for the same
    // strip, which must enter the atlas once.
    std::set<std::string> made;
    // The size is noted before the image is moved into the list. The image arrives by value, so
    // the caller can reuse its own variable.
    auto add = [&](const std::string& name, images::Image image) {
      regions[name] = {double(image.width), double(image.height)};
      pictures.push_back({name, std::move(image)});
      made.insert(name);
    };
    // Skeletons stretch and tint "white" for plain bands and "round" for their caps, so both are
    // opaque white and are added whether or not the look uses them.
    images::Image white(8, 8);
    std::fill(white.rgba.begin(), white.rgba.end(), 255);
    add("white", white);
    images::Image image;
    if (!renderText(dotSvg(64, "#ffffff", "", 0), base, image, error)) return false;
    add("round", image);
    for (auto& [name, look, n] : skeletons()) {
      if (look->dots.on && !made.count("guide_dot")) {
        // slots() shows the dot at its plain size, so the picture is drawn twice as large as it is
        // shown: size 12 becomes 24 points wide, with the ring doubled too.
        if (!renderText(dotSvg(look->dots.size * 2, look->dots.color, look->dots.ring, look->dots.ringWidth * 2), base,
                        image, error))
          return false;
        add("guide_dot", image);
      }
      // Strips are named with n here but with the digit's own value in the skeleton, so the digit
      // at index n must have the value n.
      auto& digit = strokes->digits[n];
      for (auto& layer : look->layers) {
        if (layer.tile.empty()) continue;
        if (!parts.groups.count(layer.tile)) {
          error = file.drawing + ": no element #" + layer.tile + " for the layer " + layer.name;
          return false;
        }
        for (size_t k = 0; k < digit.strokes.size(); ++k) {
          std::string strip = stripName(layer, n, int(k + 1));
          if (made.count(strip)) continue;
          if (!renderText(stripSvg(parts, layer, digit.strokes[k].length()), base, image, error)) {
            error = file.drawing + ": the tile " + layer.tile + ": " + error;
            return false;
          }
          add(strip, image);
        }
      }
      for (auto& rider : look->riders) {
        if (made.count(rider.element)) continue;
        images::RenderOptions options;
        options.element = rider.element;
        images::Rendered rendered;
        if (!images::renderSvg(file.drawing, options, rendered, error)) {
          error = file.drawing + ": " + error;
          return false;
        }
        // The size is recorded after padding, so picture and border are scaled together on the
        // skeleton.
        add(rider.element, images::pad(rendered.image, 1));
      }
    }
    images::Atlas atlas;
    if (!images::packAtlas(pictures, {}, atlas, error)) {
      error = file.file + ": " + error;
      return false;
    }
    std::string folder = (fs::path(context.outputDir) / file.folder).string();
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    if (!images::writeAtlas(atlas, folder + "/" + file.atlas + ".atlas", folder + "/" + file.atlas + ".png", nullptr,
                            error))
      return false;
    // Skeletons are written only now because `regions` is complete once every look has been
    // walked.
    for (auto& [name, look, n] : skeletons()) {
      auto skeleton = skeletonJson(*look, strokes->digits[n], *plays, regions);
      if (!writeText((fs::path(context.outputDir) / name).string(), skeleton.dump(), error)) return false;
    }
    if (!file.thing.empty() && !parts.groups.count(file.thing)) {
      error = file.drawing + ": no element #" + file.thing + " for the picture's things";
      return false;
    }
    // The local list of images hides the method of the same name, hence this->. Without a picture
    // setting the list is empty and the loop does nothing.
    auto names = this->pictures();
    for (int n = 0; n < int(names.size()); ++n) {
      if (!renderText(pictureSvg(parts, file, strokes->digits[n], *strokes), base, image, error)) {
        error = file.file + ": the picture: " + error;
        return false;
      }
      if (!writePng((fs::path(context.outputDir) / names[n]).string(), image, error)) return false;
    }
    return true;
  }
};

}  // namespace

// Produces one flat list of children; the nesting is in the names and tags. Strokes count from 1,
// dots and frames from 0, so the first dot of the second stroke is DOT_2_0, and the tag of STEP_2
// tells how many dots follow.
json layoutJson(const Digit& digit, const Strokes& strokes, const Plays& plays) {
  json children = json::array();
  int count = int(digit.strokes.size());
  children.push_back({{"type", "Node"}, {"name", "NUMBER"}, {"tag", count}});
  // From the skeleton's space (centred) into the root's own space (origin at the bottom left of the box).
  auto position = [&](Point p) {
    // In a box of 200 by 300 the point (-100, -150) becomes (0, 0). Unlike in the SVG pictures, y
    // keeps its direction.
    return json::array({round2(p.x + strokes.boxWidth / 2), round2(p.y + strokes.boxHeight / 2)});
  };
  for (int k = 0; k < count; ++k) {
    Track track;
    // The result can be ignored because planDigits() queues no job while a stroke lacks a track.
    trackOf(digit.strokes[k], plays, track);
    std::string stroke = std::to_string(k + 1);
    children.push_back({{"type", "Node"}, {"name", "STEP_" + stroke}, {"tag", int(track.dots.size())}});
    for (size_t i = 0; i < track.dots.size(); ++i)
      children.push_back({{"type", "Sprite"},
                          {"name", "DOT_" + stroke + "_" + std::to_string(i)},
                          {"image", kDotPicture},
                          {"size", {plays.dotSize, plays.dotSize}},
                          {"position", position(digit.strokes[k].at(track.dots[i]))}});
    for (size_t j = 0; j < track.frames.size(); ++j)
      children.push_back({{"type", "Node"},
                          {"name", "frame_" + stroke + "_" + std::to_string(j)},
                          {"position", position(digit.strokes[k].at(track.frames[j]))}});
  }
  return {{"type", "Node"},
          {"size", {strokes.boxWidth, strokes.boxHeight}},
          {"anchor", {0.5, 0.5}},
          {"children", children}};
}

}  // namespace digits

// Faults in the strokes or plays stop the whole plan before any job is queued. A fault in a look
// file costs only that look's job.
void planDigits(const Context& context, Plan& plan) {
  fs::path art = fs::path(context.artDir) / "digits";
  std::string strokesFile = (art / "strokes.json").string(), playsFile = (art / "plays.json").string();
  if (!fs::exists(strokesFile)) return;  // an art folder without the digit plays
  auto strokes = std::make_shared<digits::Strokes>();
  auto plays = std::make_shared<digits::Plays>();
  std::string error;
  if (!digits::readStrokes(strokesFile, *strokes, error)) return plan.fail(strokesFile, error);
  if (!digits::readPlays(playsFile, *plays, error)) return plan.fail(playsFile, error);
  // A flag instead of an early return, so that all strokes that are too short are reported in one
  // go.
  bool tracked = true;
  for (auto& digit : strokes->digits)
    for (size_t k = 0; k < digit.strokes.size(); ++k) {
      digits::Track track;
      if (!digits::trackOf(digit.strokes[k], *plays, track)) {
        plan.fail(strokesFile, "digit " + std::to_string(digit.value) + ", stroke " + std::to_string(k + 1) +
                                   " is too short for two dots at the least spacing");
        tracked = false;
      }
    }
  if (!tracked) return;

  Job layouts;
  // These names must match the paths built in the run function below, which takes the number from
  // the digit's value.
  for (int n = 0; n <= 9; ++n)
    layouts.outputs.push_back(std::string(digits::kLayoutFolder) + "/" + std::to_string(n) + "_draw.csb");
  layouts.outputs.push_back(digits::kDotPicture);
  layouts.outputs.push_back(digits::kDragDotPicture);
  layouts.inputs = {strokesFile, playsFile};
  layouts.recipe = "digit layouts 1";
  // Captures the shared pointers by value, since the local ones are gone by the time the job runs.
  layouts.run = [strokes, plays](const Context& context, std::string& error) {
    for (auto& digit : strokes->digits) {
      auto text = digits::layoutJson(digit, *strokes, *plays).dump(1);
      auto path = fs::path(context.outputDir) / digits::kLayoutFolder / (std::to_string(digit.value) + "_draw.csb");
      if (!digits::writeText(path.string(), text, error)) return false;
    }
    // The dots are never shown (the layout is hidden); their pictures give the boxes the matching compares.
    images::Image dot, drag;
    std::string base = context.artDir + "/digits/plays.json";
    return digits::renderText(digits::dotSvg(plays->dotSize, "#ffffff", "#4a2c2a", 4), base, dot, error) &&
           digits::renderText(digits::dotSvg(plays->dragDotSize, "#ffffff", "", 0), base, drag, error) &&
           digits::writePng((fs::path(context.outputDir) / digits::kDotPicture).string(), dot, error) &&
           digits::writePng((fs::path(context.outputDir) / digits::kDragDotPicture).string(), drag, error);
  };
  plan.jobs.push_back(std::move(layouts));

  for (auto& file : images::sourceFiles((art / "skeletons").string(), {".json"})) {
    // The job lives on the heap because the run function stored in the plan holds on to it; a copy
    // of that function shares the same LookJob.
    auto job = std::make_shared<digits::LookJob>();
    std::string folder = std::string(digits::kSkeletonFolder) + "/" + fs::path(file).stem().string();
    if (!digits::readLookFile(file, folder, job->file, error)) {
      plan.fail(file, error);
      continue;
    }
    job->strokes = strokes, job->plays = plays;
    Job made;
    // Must come after readLookFile(), which fills in the folder, atlas and picture names the list
    // is built from.
    made.outputs = job->outputs();
    made.inputs = {file, strokesFile, playsFile};
    // The drawing and the files it refers to count as inputs too. If the references cannot be
    // read, the job is still queued with the drawing itself.
    if (!job->file.drawing.empty()) {
      made.inputs.push_back(job->file.drawing);
      std::vector<std::string> references;
      if (images::svgReferences(job->file.drawing, references, error))
        made.inputs.insert(made.inputs.end(), references.begin(), references.end());
    }
    made.recipe = "digit skeletons 1";
    made.run = [job](const Context& context, std::string& error) { return job->run(context, error); };
    plan.jobs.push_back(std::move(made));
  }
}

}  // namespace bake
