// The desktop's break opportunities: the Unicode line-breaking classes and
// rules as Debian's libunibreak has them, made strict for Japanese and Chinese.
#include "view/break_opportunities.h"

#include <linebreak.h>
#include <linebreakdef.h>

#include <algorithm>
#include <mutex>

namespace cavetap {
namespace {

// The library's class table, searched for the one class it leaves loose:
// sorted ranges, closed by an entry of no class.
std::size_t PropertyCount() {
  static const std::size_t count = [] {
    std::size_t n = 0;
    while (lb_prop_default[n].prop != LBP_Undefined) ++n;
    return n;
  }();
  return count;
}

// A small kana or the long-vowel mark ("conditional Japanese starters"). The
// library lets a line start with them, as loose typesetting does; readers
// of Japanese and Chinese expect the strict rule, which never does.
bool IsConditionalStarter(char32_t code) {
  if (code < 0x3000) return false;
  const LineBreakProperties* begin = lb_prop_default;
  const LineBreakProperties* end = lb_prop_default + PropertyCount();
  const auto* at = std::upper_bound(begin, end, static_cast<utf32_t>(code),
                                    [](utf32_t c, const LineBreakProperties& range) { return c < range.start; });
  if (at == begin) return false;
  --at;
  return code <= at->end && at->prop == LBP_CJ;
}

// The library's name for a language whose characters it settles.
const char* LibraryLanguage(std::string_view language) {
  if (language.starts_with("ja")) return "ja";
  if (language.starts_with("ko")) return "ko";
  if (language.starts_with("zh")) return "zh";
  return nullptr;
}

}  // namespace

std::vector<BreakOpportunity> FindBreakOpportunities(std::string_view text,
                                                     const std::vector<TextCharacter>& characters,
                                                     std::string_view language) {
  std::vector<BreakOpportunity> opportunities(characters.size(), BreakOpportunity::None);
  if (text.empty()) return opportunities;
  static std::once_flag initialised;
  std::call_once(initialised, [] { init_linebreak(); });
  std::vector<char> found(text.size());
  set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(text.data()), text.size(), LibraryLanguage(language),
                      found.data());
  for (std::size_t i = 0; i + 1 < characters.size(); ++i) {
    const char kind = found[characters[i].last];
    if (kind == LINEBREAK_MUSTBREAK) {
      opportunities[i] = BreakOpportunity::Required;
    } else if (kind == LINEBREAK_ALLOWBREAK && !IsConditionalStarter(characters[i + 1].code)) {
      opportunities[i] = BreakOpportunity::Allowed;
    }
  }
  return opportunities;
}

}  // namespace cavetap
