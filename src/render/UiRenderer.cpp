/*
 * Walks the widget trees of the world's canvases and turns their images and labels into quads for
 * a shared batch. BeginFrame must run first in a frame: it collects the button tints, the held
 * buttons and the clock that the drawing reads. The screen pass and the world pass both go through
 * DrawTree, which hands frame, alpha and turn down from parent to child and calls DrawImage or
 * DrawLabel for the graphics it meets. The fields worldPass_ and only_ tell it which pass is
 * running.
 */
#include "render/UiRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/runtime/SceneObject.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/WidgetGroup.h"
#include "platform/visual/FigurePortrait.h"
#include "render/FontSettings.h"
#include "render/QuadBatch.h"
#include "render/TextureCache.h"

namespace bt {

namespace {

constexpr float kPi = 3.14159265358979f;

Vector4 V4(const Color& c, float alpha = 1) {
    return {c.r, c.g, c.b, c.a * alpha};
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// A leading <color=#RRGGBB[AA]> or <color=name> tints the whole label.
bool LeadingColor(const std::string& text, Color& out) {
    if (text.rfind("<color=", 0) != 0) return false;
    size_t close = text.find('>');
    if (close == std::string::npos) return false;
    std::string value = text.substr(7, close - 7);
    if (!value.empty() && value.front() == '"') value = value.substr(1, value.size() - 2);
    if (!value.empty() && value[0] == '#' && (value.size() == 7 || value.size() == 9)) {
        // Each pair of hex digits becomes 0 to 1, counted from after the '#': #FF8000 gives 1,
        // 0.502 and 0, with an alpha of 1 for want of a fourth pair.
        auto hex = [&](size_t i) { return std::stoi(value.substr(i, 2), nullptr, 16) / 255.0f; };
        out = {hex(1), hex(3), hex(5), value.size() == 9 ? hex(7) : 1.0f};
        return true;
    }
    static const std::pair<const char*, Color> kNames[] = {
        {"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}}, {"yellow", {1, 0.92f, 0.016f, 1}},
        {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},    {"blue", {0, 0, 1, 1}},
        {"orange", {1, 0.65f, 0, 1}}, {"lime", {0, 1, 0, 1}}};
    for (const auto& [name, colour] : kNames) {
        if (value == name) {
            out = colour;
            return true;
        }
    }
    return false;
}

// Sorts a short list (canvases) keeping the order of equals, without a stable sort's buffer.
template <class T, class Less>
void SortKeepingOrder(std::vector<T>& list, Less less) {
    // An insertion sort: an item moves left only past items it is strictly less than, so equals
    // keep their order. The cost can grow with the square of the length.
    for (size_t i = 1; i < list.size(); ++i) {
        for (size_t j = i; j > 0 && less(list[j], list[j - 1]); --j)
            std::swap(list[j], list[j - 1]);
    }
}

}  // namespace

UiRenderer::UiRenderer(QuadBatch& batch, TextureCache& textures, TextCache& text)
    : batch_(batch), textures_(textures), text_(text) {}

// Puts the origin at the bottom left with y up. Label layouts run y down, so DrawLabel turns them
// over.
glm::mat4 UiRenderer::ScreenProjection() {
    const Rect screen = RectLayout::ScreenRect();
    return glm::ortho(0.0f, screen.width, 0.0f, screen.height, -1.0f, 1.0f);
}

// Rebuilds the per-frame lists. tints_ ends up sorted for the binary search in TintOf, and
// drawnText_ starts empty because its rectangles hold for one frame.
void UiRenderer::BeginFrame(World& world) {
    tints_.clear();
    drawnText_.clear();
    pressed_.clear();
    clock_ = world.time().realtimeSinceStartup;
    for (Selectable* s : world.ComponentsOfType<Selectable>(true)) {
        if (s->IsPressed() && s->IsInteractable()) pressed_.push_back(&s->sceneObject());
        if (s->transition != Selectable::Transition::ColorTint) continue;
        if (Graphic* g = s->TargetGraphic())
            tints_.push_back({g, static_cast<int>(tints_.size()), s->CurrentTint()});
    }
    // By graphic; the last tint set for one wins, as a map's assignment would.
    std::sort(tints_.begin(), tints_.end(), [](const Tint& a, const Tint& b) {
        // std::sort does not keep equals in order, so the index decides: for one graphic the last
        // tint set comes last, where TintOf looks.
        return a.graphic != b.graphic ? a.graphic < b.graphic : a.order < b.order;
    });
    if (counting_.size() > 256) counting_.clear();  // labels come and go with the scenes
}

// Splits a label around its one number: "Gold 12.5 each" gives the prefix "Gold ", 12.5 with one
// decimal and the suffix " each". Labels with no number, or with two as in "3/5", are refused. A
// minus sign goes to the prefix, so the value is a magnitude.
bool UiRenderer::ParseNumber(const std::string& text, Number& out) {
    size_t first = text.find_first_of("0123456789");
    if (first == std::string::npos) return false;
    size_t end = first;
    int separators = 0;
    size_t at = 0;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) ||
                                 text[end] == '.' || text[end] == ',')) {
        if (!std::isdigit(static_cast<unsigned char>(text[end]))) {
            ++separators;
            at = end;
        }
        ++end;
    }
    // Punctuation after the last digit belongs to the suffix: in "12." the point is given back and
    // no longer counts as a separator.
    while (end > first && !std::isdigit(static_cast<unsigned char>(text[end - 1]))) {
        --end;
        if (at == end) --separators;
    }
    if (separators > 1) return false;
    if (text.find_first_of("0123456789", end) != std::string::npos) return false;
    // The digits in a buffer of their own (no string made for them).
    char digits[64];
    size_t length = std::min(end - first, sizeof digits - 1);
    text.copy(digits, length, first);
    digits[length] = 0;
    out.decimals = 0;
    out.separator = '.';
    if (separators == 1) {
        // "1,250" has three digits after its separator and is refused; "1,25" has two and passes
        // as a decimal.
        size_t tail = end - at - 1;
        if (tail > 2) return false;  // a thousands separator: left alone
        out.decimals = static_cast<int>(tail);
        out.separator = text[at];
        // A comma becomes a point for strtod; out.separator remembers it for ShownText.
        if (at - first < length) digits[at - first] = '.';
    }
    out.prefix.assign(text, 0, first);
    out.suffix.assign(text, end);
    out.value = std::strtod(digits, nullptr);
    return true;
}

// Returns the label's own text, or a number on its way up to it. A count starts only when the new
// text has the same prefix and suffix and a greater value, so falling numbers and changed words
// show at once.
const std::string& UiRenderer::ShownText(const Text& label) {
    Counting& c = counting_[&label];
    if (c.target != label.text) {
        Number next;
        bool numeric = ParseNumber(label.text, next);
        bool known = c.start >= 0 || c.counting;
        // While a count is running, the next one starts from the number on show and not from the
        // target it had not reached, so the label does not jump.
        if (numeric && known && ParseNumber(c.counting ? c.shown : c.target, c.from) &&
            c.from.prefix == next.prefix && c.from.suffix == next.suffix &&
            c.from.value < next.value) {
            c.to = next;
            c.start = clock_;
            c.counting = true;
        } else {
            c.counting = false;
            c.start = 0;
        }
        c.target = label.text;
    }
    if (!c.counting) return label.text;
    double t = (clock_ - c.start) / kCountSeconds;
    if (t >= 1) {
        c.counting = false;
        return label.text;
    }
    // Quick at first and slow at the end: halfway through, eased is 0.75, so a count from 10 to 30
    // shows 25.
    double eased = 1 - (1 - t) * (1 - t);
    double value = c.from.value + (c.to.value - c.from.value) * eased;
    char buffer[64];
    int written = std::snprintf(buffer, sizeof buffer, "%.*f", c.to.decimals, value);
    // snprintf returns the length it wanted, which can exceed the buffer, or a negative number on
    // failure; the clamp keeps it within 0 to 63.
    size_t length = std::clamp(written, 0, static_cast<int>(sizeof buffer) - 1);
    if (c.to.separator != '.') std::replace(buffer, buffer + length, '.', c.to.separator);
    // Built in the label's own string: a count-up makes no new one each frame.
    c.shown.assign(c.to.prefix);
    c.shown.append(buffer, length);
    c.shown.append(c.to.suffix);
    return c.shown;
}

// Draws a rectangle in up to nine parts so that the corners keep their shape at any size. The
// corners take the texture's quarters and the parts between stretch its middle lines. A width of
// 100 and a radius of 28 cut x at 0, 28, 72 and 100.
void UiRenderer::NineSlice(const Rect& r, GLuint texture, Vector4 color, float radius) {
    // At most half the shorter side, so opposite corners cannot overlap; where they meet, the part
    // between has no size and is skipped.
    radius = std::max(0.0f, std::min({radius, r.width / 2, r.height / 2}));
    const float xs[4] = {r.x, r.x + radius, r.x + r.width - radius, r.x + r.width};
    const float ys[4] = {r.y, r.y + radius, r.y + r.height - radius, r.y + r.height};
    static constexpr float kUv[4] = {0, 0.5f, 0.5f, 1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            float w = xs[i + 1] - xs[i], h = ys[j + 1] - ys[j];
            if (w <= 0 || h <= 0) continue;
            batch_.Rect({xs[i], ys[j], w, h}, texture, color,
                        {kUv[i], kUv[j], kUv[i + 1], kUv[j + 1]});
        }
    }
}

// Needs the order made by BeginFrame. upper_bound lands just past the graphic's tints, so the one
// before it is the last set. White, which changes nothing when multiplied, means no tint.
Color UiRenderer::TintOf(const Graphic& graphic) const {
    auto found = std::upper_bound(tints_.begin(), tints_.end(), &graphic,
                                  [](const Graphic* g, const Tint& t) { return g < t.graphic; });
    if (found == tints_.begin() || std::prev(found)->graphic != &graphic) return Color{1, 1, 1, 1};
    return std::prev(found)->color;
}

void UiRenderer::FillRect(const Rect& rect, Color color) {
    batch_.Rect(rect, text_.texture(), V4(color), text_.whiteUv());
}

void UiRenderer::FillDisc(Vector2 centre, float radius, Color color) {
    batch_.Rect({centre.x - radius, centre.y - radius, radius * 2, radius * 2}, textures_.disc(),
                V4(color));
}

// Returns the rectangle the label covers, which DrawTree keeps for the caret. scale sizes the
// quads but not the rasterised glyphs, so a button that sinks while held needs no glyphs of a new
// size.
Rect UiRenderer::DrawLabel(const std::string& raw, const Rect& area, float fontSize, int alignment,
                           Color color, float pixelsPerUnit, float scale, bool wrap) {
    Color lead;
    // The tag's alpha multiplies the caller's, so a label with a colour tag still fades with its
    // group.
    if (LeadingColor(raw, lead)) color = Color{lead.r, lead.g, lead.b, lead.a * color.a};
    // The display face has the Latin letters only: symbols (the music note) stay in the text face.
    bool plain = std::all_of(raw.begin(), raw.end(),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    bool bold = raw.find("<b>") != std::string::npos ||
                (plain && fontSize >= FontSettings::kDisplayFromSize);
    // Most labels hold no markup: they are laid out as they are, without a copy.
    const std::string* text = &raw;
    if (raw.find('<') != std::string::npos) {
        TextCache::StripMarkup(raw, stripped_);
        text = &stripped_;
    }
    // Alignment counts from 0 to 8 by rows from the top left: 5 is column 2 of row 1, the middle
    // of the right side.
    int horizontal = alignment % 3, vertical = alignment / 3;
    auto align = horizontal == 0   ? TextCache::Align::Left
                 : horizontal == 1 ? TextCache::Align::Center
                                   : TextCache::Align::Right;
    float ppu = std::max(pixelsPerUnit, 0.05f);
    scale = std::max(scale, 0.01f);
    int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
    // The area is already scaled, and dividing by scale takes it back. At 1.5 pixels a unit an
    // unscaled width of 200 wraps at 300, and a font size of 20 is rasterised at 30.
    int wrapWidth = wrap ? std::max(1, static_cast<int>(area.width / scale * ppu)) : 0;
    const TextCache::Layout* layout = text_.Get(*text, pixelSize, wrapWidth, align, bold);
    if (!layout) return {area.x, area.y, 0, 0};
    float unit = scale / ppu;  // logical units per label pixel
    float w = layout->width * unit, h = layout->height * unit;
    float x = horizontal == 0   ? area.x
              : horizontal == 1 ? area.x + (area.width - w) / 2
                                : area.x + area.width - w;
    float y = vertical == 0   ? area.y + area.height - h
              : vertical == 1 ? area.y + (area.height - h) / 2
                              : area.y;
    if (scale == 1) {
        // Whole framebuffer pixels keep the glyphs crisp.
        x = std::round(x * ppu) / ppu;
        y = std::round(y * ppu) / ppu;
    }
    // Glyphs are placed downwards from the label's top while y here goes up: with a unit of 1 and
    // top at 100, a glyph at y 5 and 14 high has its lower edge at 81.
    float top = y + h;
    Vector4 c = V4(color);
    for (const TextCache::PlacedGlyph& g : layout->glyphs) {
        Rect r{x + g.x * unit, top - (g.y + g.height) * unit, g.width * unit, g.height * unit};
        // Atlas rows run top down; the quad's v runs bottom up.
        batch_.Rect(r, text_.texture(), c, {g.uv.x, g.uv.w, g.uv.z, g.uv.y});
    }
    return {x, y, w, h};
}

// Draws the hand, a rounded panel, a whole sprite or the filled part of one. The first two return
// before a sprite is looked up.
void UiRenderer::DrawImage(const Image& image, const Rect& r, Color color) {
    // A plain image samples the atlas's white patch, so it batches with the labels.
    if (r.width <= 0 || r.height <= 0) return;
    if (image.sprite == "Hand") {
        // The fingertip on the point the widget marks; the hand hangs below and to the right,
        // so it never covers what it points at.
        float size = std::max(r.width, r.height) * 1.5f;
        Vector2 tip = r.Center();
        batch_.Rect({tip.x - size * UiShapes::kFingertipU, tip.y - size * UiShapes::kFingertipV,
                     size, size},
                    shapes_.Get(UiShapes::kHand), V4(color));
        return;
    }
    bool rounded = image.sprite == "Rounded";
    if (image.type == Image::Type::Simple && image.sprite.empty()) {
        // A plain panel or button (not a full-screen dimmer, not a thin rule) gets round
        // corners and a shadow under it.
        float least = std::min(r.width, r.height);
        rounded = least >= 30 && r.width < RectLayout::ScreenRect().width * 0.98f &&
                  r.height < RectLayout::ScreenRect().height * 0.9f;
        if (rounded && least >= 60 && color.a > 0.5f && !worldPass_) {
            // The shadow goes first so that the panel covers it. It reaches 4 units out at the
            // sides and 12 below, and stops 2 short of the top.
            float radius = std::min(28.0f, least * 0.3f) + 10;
            NineSlice({r.x - 4, r.y - 12, r.width + 8, r.height + 10},
                      shapes_.Get(UiShapes::kShadow), {0, 0, 0, 0.3f * color.a}, radius);
        }
    }
    if (rounded) {
        float least = std::min(r.width, r.height);
        NineSlice(r, shapes_.Get(UiShapes::kPanel), V4(color), std::min(28.0f, least * 0.3f));
        return;
    }
    GLuint texture = textures_.Sprite(image.sprite);
    // The white texture means a flat colour, so the atlas takes its place; uvOf then swaps
    // whatever coordinates it gets for the white patch, since others would show glyphs.
    bool plain = texture == textures_.white();
    if (plain) texture = text_.texture();
    Vector4 white = text_.whiteUv();
    auto uvOf = [&](Vector4 uv) { return plain ? white : uv; };
    Vector4 c = V4(color);
    if (image.type != Image::Type::Filled) {
        batch_.Rect(r, texture, c, uvOf({0, 0, 1, 1}));
        return;
    }
    float fill = image.ShownFill();
    if (fill <= 0) return;
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal: {
            // The rectangle and the coordinates are cut by the same share, so the picture is
            // uncovered and not squeezed: a fill of 0.25 from the right of an image 200 wide draws
            // the last 50 with u from 0.75 to 1.
            float w = r.width * fill;
            bool fromRight = image.fillOrigin == 1;
            Rect part{fromRight ? r.x + r.width - w : r.x, r.y, w, r.height};
            batch_.Rect(part, texture, c,
                        uvOf(fromRight ? Vector4{1 - fill, 0, 1, 1} : Vector4{0, 0, fill, 1}));
            return;
        }
        case Image::FillMethod::Vertical: {
            float h = r.height * fill;
            bool fromTop = image.fillOrigin == 1;
            Rect part{r.x, fromTop ? r.y + r.height - h : r.y, r.width, h};
            batch_.Rect(part, texture, c,
                        uvOf(fromTop ? Vector4{0, 1 - fill, 1, 1} : Vector4{0, 0, 1, fill}));
            return;
        }
        default:
            break;
    }
    if (fill >= 1) {
        batch_.Rect(r, texture, c, uvOf({0, 0, 1, 1}));
        return;
    }
    // Radial: a fan about the centre, from the origin edge (bottom, right, top, left).
    Vector2 centre = r.Center();
    float hw = r.width / 2, hh = r.height / 2;
    static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};
    float start = kStart[std::clamp(image.fillOrigin, 0, 3)];
    // Angles grow anticlockwise with y up, so a clockwise fill sweeps the negative way.
    float sweep = fill * 2 * kPi * (image.fillClockwise ? -1.0f : 1.0f);
    // Finds where a ray from the centre leaves the rectangle. With half sizes 50 and 20 at 45
    // degrees the distances are 70.7 to the side and 28.3 to the top; the nearer wins, so the
    // point is 20 across and 20 up. The 1e-5 tests avoid dividing by zero along an axis.
    auto edgePoint = [&](float angle) {
        Vector2 d{std::cos(angle), std::sin(angle)};
        float t = std::min(std::abs(d.x) > 1e-5f ? hw / std::abs(d.x) : 1e9f,
                           std::abs(d.y) > 1e-5f ? hh / std::abs(d.y) : 1e9f);
        return centre + d * t;
    };
    auto vertex = [&](Vector2 p) {
        Vector2 uv = plain ? Vector2{white.x, white.y}
                           : Vector2{(p.x - r.x) / r.width, (p.y - r.y) / r.height};
        return BatchVertex{{p.x, p.y, 0}, uv, c};
    };
    int steps = std::max(4, static_cast<int>(48 * fill));
    Vector2 previous = edgePoint(start);
    for (int i = 1; i <= steps; ++i) {
        // Worked out from i and not added up, so that the last edge falls on the fill angle.
        Vector2 next = edgePoint(start + sweep * static_cast<float>(i) / steps);
        batch_.Triangle(vertex(centre), vertex(previous), vertex(next), texture);
        previous = next;
    }
}

// Draws a widget and then its children, so a child comes over its parent and a later sibling over
// an earlier one. Frame, alpha and placement arrive as the parent left them; the widget changes
// its own copies and passes those on.
void UiRenderer::DrawTree(const SceneObject& object, const RectLayout::Frame& given, float alpha,
                          float pixelsPerUnit, const glm::mat4& given_place) {
    if (!object.liveInTree()) return;
    if (auto* group = object.FindComponent<WidgetGroup>(); group && group->enabled()) {
        // A parent alpha of 0.5 and a group alpha of 0.5 give 0.25, or 0.5 when the group ignores
        // its parents.
        alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
    }
    RectLayout::Frame frame = given;
    if (std::find(pressed_.begin(), pressed_.end(), &object) != pressed_.end()) {
        // A held button sinks a little about its centre, with what is on it.
        constexpr float k = 0.94f;
        Vector2 c = frame.Mapped().Center();
        frame.scale *= k;
        // The centre stays where it is, since k * c + (1 - k) * c is c. With the centre at 200, an
        // edge at 100 moves to 94 + 12 = 106.
        frame.offset = frame.offset * k + c * (1 - k);
    }
    // A widget turned about z turns about its pivot, with its children.
    glm::mat4 place = given_place;
    const Quaternion& turn = object.transform().localRotation;
    // w is the cosine of half the angle, so turns under about half a degree count as none; abs is
    // there because a quaternion and its negative are the same turn.
    bool turned = std::abs(turn.w) < 0.99999f && !object.FindComponent<Canvas>();
    if (turned) {
        const WidgetRect* rt = const_cast<SceneObject&>(object).widgetRect();
        Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
        Rect m = frame.Mapped();
        Vector3 p{m.x + m.width * pivot.x, m.y + m.height * pivot.y, 0};
        // Read from the right: the pivot goes to the origin, the turn is applied and the pivot
        // goes back. Multiplying onto the parent's placement adds up nested turns.
        place = place * glm::translate(glm::mat4(1), p) * glm::mat4_cast(turn) *
                glm::translate(glm::mat4(1), -p);
        batch_.SetTransform(place);
    }
    // Only this widget's own drawing is skipped when it is all but invisible; the children are
    // still walked, since a group among them may ignore the alpha above.
    if (alpha > 0.002f) {
        Rect rect = frame.Mapped();
        for (const auto& component : object.components()) {
            auto* graphic = dynamic_cast<const Graphic*>(component.get());
            if (!graphic || !graphic->enabled()) continue;
            Color color = Multiply(graphic->color, TintOf(*graphic));
            color.a *= alpha;
            if (color.a <= 0.002f) continue;
            if (auto* image = dynamic_cast<const Image*>(graphic)) {
                if (only_ != Only::Labels) DrawImage(*image, rect, color);
            } else if (auto* label = dynamic_cast<const Text*>(graphic)) {
                if (only_ == Only::Images) continue;
                float size = std::max(static_cast<float>(label->fontSize), kSmallestFont);
                Rect drawn = DrawLabel(ShownText(*label), rect, size, label->alignment, color,
                                       pixelsPerUnit, frame.scale.y);
                drawnText_.emplace_back(label, drawn);
            }
        }
        if (auto* portrait = object.FindComponent<FigurePortrait>();
            portrait && portrait->enabled() && figureDrawer_ && !worldPass_) {
            // Over the widget's own images, under its children.
            batch_.End();
            figureDrawer_(*portrait, rect);
            // The batch was ended for the figure, so projection and placement are set afresh. The
            // screen projection fits because the world pass does not enter this branch.
            batch_.Begin(ScreenProjection(), textures_.white());
            batch_.SetTransform(place);
        }
        if (auto* field = object.FindComponent<InputField>(); field && field->isFocused()) {
            // A blinking caret after the shown text.
            if (std::fmod(clock_, 1.0) < 0.6) {
                Text* shown = field->textComponent.Get();
                // Looks for the rectangle the field's label was given this frame. If the label has
                // not been drawn by now, the caret stands 8 units in from the field's lower left.
                auto found = std::find_if(drawnText_.begin(), drawnText_.end(),
                                          [&](const auto& d) { return shown && d.first == shown; });
                Rect at = found != drawnText_.end()
                              ? found->second
                              : Rect{rect.x + 8, rect.y + 8, 0, rect.height - 16};
                float h = std::max(at.height, 24.0f);
                FillRect({at.x + at.width + 3, at.y + (at.height - h) / 2, 4, h},
                         shown ? shown->color : Color{0, 0, 0, 1});
            }
        }
    }
    for (Transform* child : object.transform().children()) {
        const SceneObject& c = child->sceneObject();
        if (!c.liveInTree()) continue;
        DrawTree(c, RectLayout::ChildFrame(frame, c), alpha, pixelsPerUnit, place);
    }
    if (turned) {
        // An identity placement means that no transform was in force above, as at the root of a
        // screen canvas. Without this restore the next siblings would turn as well.
        if (given_place == glm::mat4(1))
            batch_.ClearTransform();
        else
            batch_.SetTransform(given_place);
    }
}

// Goes by rising sortingOrder, so the highest canvas ends on top. Drawing order alone decides what
// covers what, because the depth test goes off; this method does not turn it on again, nor
// blending off.
void UiRenderer::DrawScreenCanvases(World& world, float pixelsPerUnit) {
    std::vector<Canvas*>& roots = screenCanvases_;
    roots.clear();
    for (Canvas* canvas : world.ComponentsOfType<Canvas>()) {
        if (canvas->isRootCanvas() && canvas->IsScreenSpace()) roots.push_back(canvas);
    }
    SortKeepingOrder(
        roots, [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    batch_.Begin(ScreenProjection(), textures_.white());
    worldPass_ = false;
    for (Canvas* canvas : roots) {
        DrawTree(canvas->sceneObject(), RectLayout::RootFrame(*canvas), 1, pixelsPerUnit,
                 glm::mat4(1));
    }
    batch_.End();
}

void UiRenderer::DrawWorldCanvases(World& world, const glm::mat4& viewProjection,
                                   float viewportHeight, const Quaternion& cameraRotation) {
    // Every world-space canvas in one batch: its quads are placed in the world on the CPU,
    // turned to face the camera (a label or bar on a turned fighter reads the right way round).
    batch_.Begin(viewProjection, textures_.white());
    worldPass_ = true;
    worldCanvases_.clear();
    Vector3 forward = cameraRotation * Vector3(0, 0, 1);  // depth order needs no eye point
    for (Canvas* canvas : world.ComponentsOfType<Canvas>()) {
        if (!canvas->isRootCanvas() || canvas->IsScreenSpace()) continue;
        float distance = glm::dot(canvas->transform().position(), forward);
        worldCanvases_.push_back({distance, canvas});
    }
    SortKeepingOrder(worldCanvases_,
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    // Both passes go from far to near: first the images of the canvases, then their labels, which
    // are thus queued after all the images.
    for (Only pass : {Only::Images, Only::Labels}) {
        only_ = pass;
        for (const auto& [distance, canvas] : worldCanvases_) {
            const Transform& t = canvas->transform();
            // The camera's rotation takes the place of the canvas's own; position and scale are
            // kept.
            glm::mat4 model = glm::translate(glm::mat4(1), t.position()) *
                              glm::mat4_cast(cameraRotation) *
                              glm::scale(glm::mat4(1), t.lossyScale());
            batch_.SetTransform(model);
            // Labels are rasterised near the size they appear on screen, in quarter-octave
            // steps so that a moving camera does not make a new size every frame.
            glm::vec4 a = viewProjection * model * glm::vec4(0, 0, 0, 1);
            glm::vec4 b = viewProjection * model * glm::vec4(0, 100, 0, 1);
            float perUnit = 1;
            // A point at or behind the eye has no usable projection, so the raster scale then
            // stays 1.
            if (a.w > 1e-4f && b.w > 1e-4f) {
                // The view is 2 high after the divide, so half the viewport's height turns it to
                // pixels, and 100 is the length measured: 0.3 in a viewport of 1000 gives 1.5
                // pixels a unit.
                float dy =
                    glm::length(Vector2(b) / b.w - Vector2(a) / a.w) * viewportHeight / 2 / 100;
                // For 1.5 the log2 is 0.585, times 4 is 2.34, rounded 2, so 1.414 is used.
                if (dy > 1e-4f) perUnit = std::exp2(std::round(std::log2(dy) * 4) / 4);
            }
            DrawTree(canvas->sceneObject(), RectLayout::RootFrame(*canvas), 1,
                     std::clamp(perUnit, 0.05f, 4.0f), model);
        }
    }
    // The screen pass does not set only_ itself, so it must be back at All or that pass would
    // leave out the images.
    only_ = Only::All;
    worldPass_ = false;
    batch_.ClearTransform();
    batch_.End();
}

}  // namespace bt
