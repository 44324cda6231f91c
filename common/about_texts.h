#pragma once
// The texts of the About box and the multiviewer's program title, in the stored form of
// basDunce2, with the keys their About commands set.  Each program has two sets of six texts: the
// English one (language EN) and the one for every other language; the first text of a set is the
// box's middle heading, the other five are the paragraphs of its body.
#include <array>

namespace AboutTexts {

using StoredSet = std::array<const char *, 6>;

/// Keys of the About commands (gDecodeKey).
inline constexpr const char *kMultiviewerKey = "VMV";
inline constexpr const char *kExtenderKey = "QLX";

/// The multiviewer's program title, stored for an empty key.
extern const char *const kMultiviewerTitle;

extern const StoredSet kMultiviewerEnglish;
extern const StoredSet kMultiviewerRussian;
extern const StoredSet kExtenderEnglish;
extern const StoredSet kExtenderRussian;

} // namespace AboutTexts
