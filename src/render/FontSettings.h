#pragma once
// The interface's two faces: a rounded display face for titles, buttons and big numbers (the
// labels drawn "bold"), and a plain readable face for the rest. Debian's installed fonts; a
// display face that cannot be opened falls back to the text face's bold cut.

namespace bt::FontSettings {

inline constexpr const char* kTextFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDisplayFont =
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
inline constexpr const char* kDisplayFallback =
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Labels from this size up (logical pixels) use the display face.
inline constexpr float kDisplayFromSize = 44;

}  // namespace bt::FontSettings
