// Drawing SVG files into pixels: the variant is applied to the document tree, then librsvg renders it.
#include <cairo.h>
#include <gio/gio.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "images/Raster.h"

namespace bake::images {

namespace fs = std::filesystem;

namespace {

// Cuts the transparent margin off a rendered element, moving its corner with it. The renderer's ink box of a shape
// drawn with straight segments only can reach back to the drawing's origin, so the pixels have the last word.
void trimToInk(Rendered& out, double scale) {
  // The bounds are inclusive and start inside out, so the first pixel with alpha sets all four and
  // x1 stays -1 when there is none.
  const Image& im = out.image;
  int x0 = im.width, y0 = im.height, x1 = -1, y1 = -1;
  for (int y = 0; y < im.height; ++y)
    for (int x = 0; x < im.width; ++x)
      if (im.at(x, y)[3] != 0) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  // A fully transparent picture is left as it is, since there is no ink to cut to; one without a
  // margin needs no copy.
  if (x1 < 0 || (x0 == 0 && y0 == 0 && x1 == im.width - 1 && y1 == im.height - 1)) return;
  Image cut(x1 - x0 + 1, y1 - y0 + 1);
  for (int y = 0; y < cut.height; ++y) std::copy_n(im.at(x0, y0 + y), size_t(cut.width) * 4, cut.at(0, y));
  out.image = std::move(cut);
  // The corner is kept in the drawing's units while x0 and y0 are pixels: at scale 2, cutting 6
  // columns moves x by 3.
  out.x += x0 / scale;
  out.y += y0 / scale;
}

std::string lower(std::string s) {
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  auto b = s.find_first_not_of(" \t\n\r"), e = s.find_last_not_of(" \t\n\r");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Colours compare in one spelling: lower case, six digits.
std::string canonical(const std::string& value) {
  // Alpha is dropped, so "#F00", "#ff0000" and "#ff000080" all become "#ff0000". Values parseColor
  // doesn't take, such as "red" or "url(#g)", are only trimmed and lower-cased, so "red" never
  // equals "#ff0000".
  Color c;
  if (!parseColor(trim(value), c)) return lower(trim(value));
  char text[10];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// Compares whole words of the class list, so "shade" is not found in "shaded".
bool hasClass(const pugi::xml_node& node, const std::string& name) {
  std::istringstream classes(node.attribute("class").value());
  for (std::string c; classes >> c;)
    if (c == name) return true;
  return false;
}

// Visits the elements depth first in document order and skips text and other nodes. The walker
// only points at the caller's function, which has to live until traverse returns.
void forEachElement(pugi::xml_document& doc, const std::function<void(pugi::xml_node&)>& visit) {
  struct Walker : pugi::xml_tree_walker {
    const std::function<void(pugi::xml_node&)>* visit;
    bool for_each(pugi::xml_node& node) override {
      if (node.type() == pugi::node_element) (*visit)(node);
      return true;
    }
  } walker;
  walker.visit = &visit;
  doc.traverse(walker);
}

// Every element matching "#id" or ".class".
std::vector<pugi::xml_node> select(pugi::xml_document& doc, const std::string& selector) {
  // The nodes returned are handles into the document, so changes made through them change the
  // drawing. A selector without a leading "#" or ".", or with nothing after it, finds nothing,
  // which applyVariant reports as a missing element for its own keys.
  std::vector<pugi::xml_node> found;
  if (selector.size() < 2 || (selector[0] != '#' && selector[0] != '.')) return found;
  std::string name = selector.substr(1);
  bool byId = selector[0] == '#';
  forEachElement(doc, [&](pugi::xml_node& node) {
    if (byId ? name == node.attribute("id").value() : hasClass(node, name)) found.push_back(node);
  });
  return found;
}

constexpr const char* kPaintProperties[] = {"fill", "stroke", "stop-color", "flood-color", "color"};

// Replaces a colour value wherever an element paints with it, as an attribute or in its style; returns how often.
int replaceColor(pugi::xml_document& doc, const std::string& from, const std::string& to) {
  // Both sides are compared through canonical, but the new value is written exactly as given.
  // Replacing "#F00" by "#00ff00" turns style="fill:#f00;opacity:1" into "fill:#00ff00;opacity:1;"
  // and counts one.
  std::string wanted = canonical(from);
  int count = 0;
  forEachElement(doc, [&](pugi::xml_node& node) {
    for (auto* property : kPaintProperties) {
      auto a = node.attribute(property);
      if (a && canonical(a.value()) == wanted) {
        a.set_value(to.c_str());
        ++count;
      }
    }
    auto style = node.attribute("style");
    if (!style) return;
    std::istringstream declarations(style.value());
    std::string out, declaration;
    while (std::getline(declarations, declaration, ';')) {
      auto colon = declaration.find(':');
      if (colon != std::string::npos) {
        std::string key = trim(declaration.substr(0, colon));
        bool paint = std::any_of(std::begin(kPaintProperties), std::end(kPaintProperties),
                                 [&](const char* p) { return key == p; });
        if (paint && canonical(declaration.substr(colon + 1)) == wanted) {
          declaration = key + ":" + to;
          ++count;
        }
      }
      // The style is rebuilt from its parts, so declarations that don't match pass through and
      // blank ones between semicolons disappear.
      if (!trim(declaration).empty()) out += declaration + ";";
    }
    style.set_value(out.c_str());
  });
  return count;
}

void setFill(pugi::xml_node& node, const std::string& color) {
  if (!node.attribute("fill")) node.append_attribute("fill");
  node.attribute("fill").set_value(color.c_str());
  // A fill in the element's style would win over the attribute.
  if (auto style = node.attribute("style")) {
    // The whole property name is compared, so "fill-opacity" and "fill-rule" stay in the style and
    // go on working with the new colour.
    std::string s = style.value();
    std::istringstream declarations(s);
    std::string out, declaration;
    while (std::getline(declarations, declaration, ';'))
      if (trim(declaration.substr(0, declaration.find(':'))) != "fill" && !trim(declaration).empty())
        out += declaration + ";";
    style.set_value(out.c_str());
  }
}

// Hidden rather than removed, so that a selection holding both a group and its child stays valid.
void hideNode(pugi::xml_node& node) {
  if (!node.attribute("display")) node.append_attribute("display");
  node.attribute("display").set_value("none");
}

// Applies colours, texts, hiding and line art in that order, so line art has the last word on
// fills. A key or id that matches nothing fails the call, and the document may by then be partly
// changed; renderSvgText drops it in that case. Each colour key works on the result of the ones
// before it, so a replacement can be replaced again.
bool applyVariant(pugi::xml_document& doc, const Variant& variant, std::string& error) {
  for (auto& [key, color] : variant.colors) {
    if (key.empty()) continue;
    Color probe;
    // "#bed" is therefore looked up as the colour #bbeedd, while "#face" has four digits, which
    // parseColor refuses, and is taken as an id.
    if (parseColor(key, probe)) {  // a colour value; an id spelt like a colour counts as the colour
      if (replaceColor(doc, key, color) == 0) {
        error = "the colour " + key + " is not in the drawing";
        return false;
      }
      continue;
    }
    auto nodes = select(doc, key);
    if (nodes.empty()) {
      error = "no element " + key + " to colour";
      return false;
    }
    for (auto& n : nodes) setFill(n, color);
  }
  for (auto& [id, text] : variant.texts) {
    auto nodes = select(doc, "#" + id);
    if (nodes.empty()) {
      error = "no element #" + id + " for the text";
      return false;
    }
    // Only the first element with the id gets the text. All its children go first, or old runs
    // such as tspans would stay beside the new words.
    auto& node = nodes.front();
    while (node.first_child()) node.remove_child(node.first_child());
    node.append_child(pugi::node_pcdata).set_value(text.c_str());
  }
  for (auto& selector : variant.hide) {
    auto nodes = select(doc, selector);
    if (nodes.empty()) {
      error = "no element " + selector + " to hide";
      return false;
    }
    for (auto& n : nodes) hideNode(n);
  }
  if (variant.lineArt) {
    // Unlike the variant's own selectors, these two classes may be missing from a drawing without
    // an error.
    for (auto& n : select(doc, ".shade")) hideNode(n);
    for (auto& n : select(doc, ".area")) setFill(n, "#ffffff");
  }
  return true;
}

// Darkness over white becomes the ink's alpha.
void toLineArt(Image& image, Color ink) {
  // Luminance of the ink from 0 to 1, with the same weights as for the pixels below, so that a
  // pixel as dark as the ink comes out fully opaque.
  double inkLight = (0.299 * ink.r + 0.587 * ink.g + 0.114 * ink.b) / 255.0;
  for (size_t i = 0; i < image.rgba.size(); i += 4) {
    uint8_t* p = image.rgba.data() + i;
    double a = p[3] / 255.0;
    // The pixel is laid over white first: a transparent one has light 1 and stays transparent
    // whatever colour it stores.
    double light = (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255.0 * a + (1 - a);
    // With black ink, an opaque grey of 128 has light 0.502 and gets alpha 127. Ink lighter than
    // black stretches the range, and pixels darker than it are clamped to 1. The 1e-3 keeps the
    // division finite for white ink.
    double alpha = std::clamp((1 - light) / std::max(1 - inkLight, 1e-3), 0.0, 1.0);
    p[0] = ink.r, p[1] = ink.g, p[2] = ink.b, p[3] = uint8_t(std::lround(alpha * 255));
  }
}

// Lets unique_ptr drop the one reference it owns, so the early returns in renderSvgText release
// the stream, file and handle too.
struct GObjectDeleter {
  void operator()(gpointer p) const {
    if (p) g_object_unref(p);
  }
};
template <class T>
using GPtr = std::unique_ptr<T, GObjectDeleter>;

// Takes ownership of the error and frees it, so the caller must not use the pointer again.
std::string takeError(GError* e) {
  std::string text = e ? e->message : "unknown error";
  if (e) g_error_free(e);
  return text;
}

}  // namespace

// Accepts #rgb, #rrggbb and #rrggbbaa in either case; `out` is untouched on failure. "#1af" is
// doubled to "11aaff" and then given "ff", which makes it opaque.
bool parseColor(const std::string& text, Color& out) {
  if (text.size() < 2 || text[0] != '#') return false;
  std::string hex = text.substr(1);
  if (!std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
    return false;
  if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
  if (hex.size() == 6) hex += "ff";
  if (hex.size() != 8) return false;
  // stoi can't throw here, because the text is already known to be eight hex digits.
  auto byte = [&](int i) { return uint8_t(std::stoi(hex.substr(size_t(i) * 2, 2), nullptr, 16)); };
  out = {byte(0), byte(1), byte(2), byte(3)};
  return true;
}

// Lists the files a drawing links to, each once and in document order. Only this drawing is read;
// the linked files are neither opened nor checked.
bool svgReferences(const std::string& file, std::vector<std::string>& references, std::string& error) {
  pugi::xml_document doc;
  auto parsed = doc.load_file(file.c_str());
  if (!parsed) {
    error = std::string("not readable XML: ") + parsed.description();
    return false;
  }
  if (std::string(doc.document_element().name()) != "svg") {
    error = "not an SVG drawing";
    return false;
  }
  std::set<std::string> seen;
  auto folder = fs::path(file).parent_path();
  forEachElement(doc, [&](pugi::xml_node& node) {
    for (auto* name : {"href", "xlink:href"}) {
      std::string ref = node.attribute(name).value();
      // Links into the drawing itself and embedded data name no file.
      if (ref.empty() || ref[0] == '#' || ref.rfind("data:", 0) == 0) continue;
      // The fragment picks an element inside the other file and is cut off: "../b/y.svg#leaf" in
      // art/a/x.svg gives art/b/y.svg.
      ref = ref.substr(0, ref.find('#'));
      auto path = (folder / ref).lexically_normal().string();
      if (seen.insert(path).second) references.push_back(path);
    }
  });
  return true;
}

// Reads the file and passes its path on as the base, so links in it resolve beside it.
bool renderSvg(const std::string& file, const RenderOptions& options, Rendered& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return renderSvgText(text.str(), file, options, out, error);
}

// Parses the text, applies the variant, writes the tree out again and hands that to librsvg. The
// box to draw, the whole page or one element, is settled in the drawing's units before scale and
// offsets turn it into pixels. The last steps convert the pixels, trim an element and make line
// art.
bool renderSvgText(const std::string& text, const std::string& baseFile, const RenderOptions& options, Rendered& out,
                   std::string& error) {
  pugi::xml_document doc;
  auto parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    error = std::string("not readable XML: ") + parsed.description();
    return false;
  }
  if (std::string(doc.document_element().name()) != "svg") {
    error = "not an SVG drawing";
    return false;
  }
  if (!applyVariant(doc, options.variant, error)) return false;
  std::ostringstream changed;
  // Raw format adds no indentation, which could otherwise show up as spaces inside text elements.
  doc.save(changed, "", pugi::format_raw);
  std::string svg = changed.str();

  // The stream borrows the bytes of `svg` without copying them, so the string has to outlive the
  // stream and stay unchanged.
  GPtr<GInputStream> stream(g_memory_input_stream_new_from_data(svg.data(), gssize(svg.size()), nullptr));
  // Relative links are resolved against this file, even when the text came from memory.
  GPtr<GFile> base(g_file_new_for_path(fs::absolute(baseFile).c_str()));
  GError* gerror = nullptr;
  GPtr<RsvgHandle> handle(
      rsvg_handle_new_from_stream_sync(stream.get(), base.get(), RSVG_HANDLE_FLAGS_NONE, nullptr, &gerror));
  if (!handle) {
    error = "not a readable SVG: " + takeError(gerror);
    return false;
  }
  // Lengths such as centimetres become pixels through the dpi, so it has to be set before the size
  // is asked for.
  rsvg_handle_set_dpi(handle.get(), 96);
  double docW = 0, docH = 0;
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &docW, &docH)) {
    // Without a width and height the view box gives the size, one unit a pixel.
    gboolean hasWidth, hasHeight, hasViewBox;
    RsvgLength width, height;
    RsvgRectangle viewBox{};
    rsvg_handle_get_intrinsic_dimensions(handle.get(), &hasWidth, &width, &hasHeight, &height, &hasViewBox, &viewBox);
    if (hasViewBox) docW = viewBox.width, docH = viewBox.height;
  }
  if (docW <= 0 || docH <= 0) {
    error = "the drawing has no width and height";
    return false;
  }
  // The same page is the viewport for measuring and for rendering; with different ones an element
  // would be drawn away from its measured box.
  RsvgRectangle page{0, 0, docW, docH};
  RsvgRectangle box = page;
  std::string layer = options.element.empty() ? "" : "#" + options.element;
  if (!layer.empty()) {
    RsvgRectangle logical;
    if (!rsvg_handle_get_geometry_for_layer(handle.get(), layer.c_str(), &page, &box, &logical, &gerror)) {
      error = "no element #" + options.element + ": " + takeError(gerror);
      return false;
    }
    // Whole pixels around the ink, so that pieces of one drawing line up.
    double x0 = std::floor(box.x), y0 = std::floor(box.y);
    // Ink from 10.3 to 14.7 becomes a box from 10 to 15, width 5. The far edge is rounded up on
    // its own, as rounding the width alone could cut it off.
    box = {x0, y0, std::ceil(box.x + box.width) - x0, std::ceil(box.y + box.height) - y0};
  }
  double scale = options.scale;
  // The small subtraction absorbs floating-point noise: 100 * 1.1 is slightly over 110 and would
  // otherwise round up to 111.
  int w = int(std::ceil(box.width * scale - 1e-6)), h = int(std::ceil(box.height * scale - 1e-6));
  double dx = 0, dy = 0;
  // A requested size wins over the scale, but only when both sides are given. The box is fitted
  // whole and centred: 100 x 50 into 200 x 200 gives scale 2 and dy 50.
  if (options.width > 0 && options.height > 0) {
    scale = std::min(options.width / box.width, options.height / box.height);
    w = options.width, h = options.height;
    dx = (w - box.width * scale) / 2, dy = (h - box.height * scale) / 2;
  }
  if (w <= 0 || h <= 0 || w > 16384 || h > 16384) {
    error = "the picture would be " + std::to_string(w) + " x " + std::to_string(h) + " pixels";
    return false;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
  cairo_t* cr = cairo_create(surface);
  // Cairo applies these to the drawing in reverse order: the box's corner goes to the origin, then
  // it is scaled, then moved by the centring offset, which is in pixels.
  cairo_translate(cr, dx, dy);
  cairo_scale(cr, scale, scale);
  cairo_translate(cr, -box.x, -box.y);
  bool ok = layer.empty() ? rsvg_handle_render_document(handle.get(), cr, &page, &gerror)
                          : rsvg_handle_render_layer(handle.get(), cr, layer.c_str(), &page, &gerror);
  cairo_destroy(cr);
  // Drawing must be flushed to memory before the pixels are read directly.
  cairo_surface_flush(surface);
  if (!ok) {
    cairo_surface_destroy(surface);
    error = "cannot be rendered: " + takeError(gerror);
    return false;
  }
  // Cairo keeps premultiplied native-endian ARGB; pictures are straight RGBA.
  out.image = Image(w, h);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      uint8_t a = uint8_t(p >> 24), r = uint8_t(p >> 16), g = uint8_t(p >> 8), b = uint8_t(p);
      uint8_t* o = out.image.at(x, y);
      if (a == 0) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      // Undoes the premultiplication, with a / 2 added to round to the nearest: a stored 64 at
      // alpha 128 gives (16320 + 64) / 128 = 128. Alpha 0 was handled above, as it would divide by
      // zero.
      o[0] = uint8_t(std::min(255, (r * 255 + a / 2) / a));
      o[1] = uint8_t(std::min(255, (g * 255 + a / 2) / a));
      o[2] = uint8_t(std::min(255, (b * 255 + a / 2) / a));
      o[3] = a;
    }
  cairo_surface_destroy(surface);
  // The picture's corner in drawing units. With centring it lies outside the box: dy 50 at scale 2
  // puts it 25 units above.
  out.x = box.x - dx / scale;
  out.y = box.y - dy / scale;
  // A picture of requested size must keep that size, so it isn't trimmed. Trimming comes before
  // line art, while white areas still count as ink; afterwards they are transparent.
  if (!layer.empty() && options.width <= 0) trimToInk(out, scale);
  if (options.variant.lineArt) {
    Color ink;
    // The ink is checked only when line art is wanted. By then `out` holds the picture, so only
    // the return value tells of the failure.
    if (!parseColor(options.variant.ink, ink)) {
      error = "the ink colour " + options.variant.ink + " is not a colour";
      return false;
    }
    toLineArt(out.image, ink);
  }
  return true;
}

}  // namespace bake::images
