// The view's own numbers: the reference screen, motion and the look of placeholders.
#pragma once

#include <cstddef>

namespace cavetap {

// The interface is laid out on this portrait screen, in reference pixels.
inline constexpr float kReferenceWidth = 1080;
inline constexpr float kReferenceHeight = 1920;

// Panels slide or pop in and out over this long; a pop starts at this scale.
inline constexpr float kPanelMotionSeconds = 0.25f;
inline constexpr float kPopFrom = 0.9f;
// The darkening behind a dialog.
inline constexpr float kDimAlpha = 0.6f;

// Scrolling: speed kept after one second of coasting, and the speed (reference
// pixels a second) below which a page stops.
inline constexpr float kScrollDecayPerSecond = 0.1f;
inline constexpr float kScrollStopSpeed = 20;
// The fastest a page coasts, however many flings push it.
inline constexpr float kMostScrollSpeed = 24000;
// A drag that moves more than this (reference pixels) is a scroll, not a press.
inline constexpr float kDragThreshold = 12;
// One notch of the mouse wheel over what is not a list of rows (a list moves a row a notch), in reference pixels.
inline constexpr float kWheelStep = 120;

// What pulses (a tutorial's arrow) grows to this scale and back over this long.
inline constexpr float kPulseScale = 1.1f;
inline constexpr float kPulseSeconds = 0.8f;

// A slider's track is this share of its height; the knob is as tall as the slider.
inline constexpr float kSliderTrackShare = 0.4f;

// Rounded cards: corner radius and outline in reference pixels; the texture's radius in texels.
inline constexpr float kCardRadius = 30;
inline constexpr float kCardOutline = 4;
inline constexpr int kRoundTextureRadius = 32;
// A placeholder shows its name when it is at least this big; the caption's size.
inline constexpr float kPlaceholderCaptionMin = 60;
inline constexpr float kPlaceholderCaptionSize = 20;

// No text is drawn smaller than this (reference pixels): text too big for its box shrinks down to it.
inline constexpr float kMinTextSize = 26;

// How many drawn sizes of one picture are kept made.
inline constexpr std::size_t kSizedPicturesKept = 4;
// A label's picture is dropped after this many walks unseen.
inline constexpr unsigned kLabelPictureKeepWalks = 600;
// Bytes of pixels kept beyond what the screen shows: labels' pictures,
// pictures at the sizes they are drawn at, and pictures at their own size
// (read again from the art cache when they are needed after that).
inline constexpr std::size_t kLabelBytesKept = std::size_t{12} << 20;
inline constexpr std::size_t kSizedBytesKept = std::size_t{24} << 20;
inline constexpr std::size_t kSourceBytesKept = std::size_t{6} << 20;
// A new scene's pictures read at their own size ahead of its first drawing, the
// largest first (a cave's backdrop is some 6 MB): at most this many bytes.
inline constexpr std::size_t kReadAheadBytes = std::size_t{6} << 20;
// Work on a picture of this many pixels or more (stretching it, looking at its
// cover) is spread over the cores, in bands of this many rows.
inline constexpr long kSpreadPixels = 1L << 18;
inline constexpr int kBandRows = 64;
// No picture is made wider or taller than this many output pixels.
inline constexpr int kLargestPicture = 8192;
// Faces kept open (a face and weight, set to any size) between drawings: a
// language's regular and bold, and two more.
inline constexpr std::size_t kFontsKept = 2;
// Characters of the labels a new scene shows drawn ahead in each face and weight
// while the interface is laid out, so that their glyphs wait in the font
// library's cache (which keeps about this many a font) when the texts are set.
inline constexpr std::size_t kGlyphsDrawnAhead = 256;

// What changed is drawn again in at most this many rectangles (more become their
// bounding box); rectangles closer than the gap (output pixels) are merged; and
// past this share of the output a frame is drawn whole.
inline constexpr std::size_t kMostDamageRects = 8;
inline constexpr int kDamageMergeGap = 8;
inline constexpr double kWholeFrameShare = 0.6;

}  // namespace cavetap
