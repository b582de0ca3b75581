#pragma once

#include <set>
#include <string>
#include <vector>

namespace bake::rigs {

// The parts of a drawing, read from its group structure (see art/rigs/README.md):
//   a group with an id and data-pivot="x y" is a part (a bone turning about the pivot, in drawing units);
//   a part inside another part is its child; parts at the top hang from the root bone;
//   a part's own shapes, in document order, are cut into pieces wherever a child part comes between them, so each
//   piece is a slot and the drawing order stays as drawn;
//   a group with class "alternate" (usually display="none") is another drawing of the piece it sits in, such as
//   closed eyes, named by its id.
struct Part {
  std::string name;
  int parent = -1;  // index into Drawing::parts; -1 for the root bone
  double pivotX = 0, pivotY = 0;
};

struct Piece {
  std::string name;  // the slot, and the name of its set-up drawing
  int part = 0;
  std::set<int> units;                  // the shapes it draws (see Drawing::annotated)
  std::vector<std::string> alternates;  // ids of its other drawings
};

struct Drawing {
  double width = 0, height = 0;  // the canvas, in drawing units
  std::vector<Part> parts;       // parents before children
  std::vector<Piece> pieces;     // back to front
  // The SVG with each shape of a piece marked data-rig-unit="N", for rendering one piece at a time.
  std::string annotated;

  int findPart(const std::string& name) const;
  int findPiece(const std::string& name) const;
};

// Reads the parts of an SVG file; false with the reason when the file is not a drawing with parts.
bool readDrawing(const std::string& file, Drawing& out, std::string& error);

// The SVG text that draws only one drawing of a piece (its set-up drawing, or an alternate by id), and the id of
// the part group to render it through.
bool pieceSvg(const Drawing& drawing, const Piece& piece, const std::string& alternate, std::string& svg,
              std::string& element, std::string& error);

}  // namespace bake::rigs

namespace bake::rigs {

// Whether a colour key of a skin finds something to change: a colour ("#ffc64b") painted somewhere as a fill,
// stroke or stop colour, or an element "#id" or ".class".
bool mentions(const Drawing& drawing, const std::string& key);
bool mentions(const std::string& svg, const std::string& key);

}  // namespace bake::rigs
