/*
 * Turns culture names, from the command line or the environment, into entries of a small built-in
 * table and holds the process-wide current one. Names are normalised first, then matched without
 * regard to case, with a bare language mapped to its main region. Resolve tries the command line
 * and hands over to FromEnvironment, which ends at en-US when nothing matches.
 */
#include "platform/services/Culture.h"
#include "platform/services/TextCase.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <utility>

#include "platform/services/Log.h"

namespace bt {
namespace {

const std::array<Culture::Definition, 5>& Table() {
    // The invariant entry must stay first, since Invariant takes it by index. Every name
    // LanguageDefault returns needs a row here too.
    static const std::array<Culture::Definition, 5> table = {{
        {"", ".", "-", ",", "MM/dd/yyyy", "HH:mm:ss", "AM", "PM"},
        {"en-US", ".", "-", ",", "M/d/yyyy", "h:mm:ss tt", "AM", "PM"},
        {"en-GB", ".", "-", ",", "dd/MM/yyyy", "HH:mm:ss", "am", "pm"},
        {"de-DE", ",", "-", ".", "dd.MM.yyyy", "HH:mm:ss", "AM", "PM"},
        {"fr-FR", ",", "-", "\xE2\x80\xAF", "dd/MM/yyyy", "HH:mm:ss", "AM", "PM"},
    }};
    return table;
}

// The culture a bare language or an unlisted region of a listed language falls back to.
std::string_view LanguageDefault(std::string_view language) {
    if (language == "en") return "en-US";
    if (language == "de") return "de-DE";
    if (language == "fr") return "fr-FR";
    return {};
}

// "de_DE.UTF-8@euro" -> "de-DE"; trims blanks.
std::string Normalise(std::string_view name) {
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.front())))
        name.remove_prefix(1);
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back())))
        name.remove_suffix(1);
    // A name that starts with '.' or '@' is left whole; cutting it would leave an empty name,
    // which passes as invariant.
    if (auto cut = name.find_first_of(".@"); cut != std::string_view::npos && cut > 0)
        name = name.substr(0, cut);
    std::string out(name);
    for (char& c : out)
        if (c == '_') c = '-';
    return out;
}

bool IsPosixInvariant(std::string_view normalised) {
    return EqualsIgnoreCase(normalised, "C") || EqualsIgnoreCase(normalised, "POSIX") ||
           EqualsIgnoreCase(normalised, "invariant") || normalised.empty();
}

Culture& CurrentSlot() {
    // The dereference relies on the table holding en-US; without that row there would be no value
    // to take.
    static Culture current = *Culture::Get("en-US");
    return current;
}

}  // namespace

Culture::Culture(Definition d)
    : name_(std::move(d.name)),
      decimal_(std::move(d.decimal)),
      negative_(std::move(d.negative)),
      group_(std::move(d.group)),
      shortDate_(std::move(d.shortDate)),
      longTime_(std::move(d.longTime)),
      am_(std::move(d.am)),
      pm_(std::move(d.pm)) {}

const Culture& Culture::Invariant() {
    static const Culture invariant(Table()[0]);
    return invariant;
}

std::optional<Culture> Culture::Get(std::string_view name) {
    std::string n = Normalise(name);
    if (IsPosixInvariant(n)) return Invariant();
    // "FR" has no hyphen, so it becomes "fr" and then "fr-FR". A name with an unlisted region,
    // such as "de-AT", skips this step and finds no match.
    if (n.find('-') == std::string::npos) {
        std::string language = n;
        for (char& c : language) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string_view full = LanguageDefault(language);
        if (full.empty()) return std::nullopt;
        n = std::string(full);
    }
    for (const auto& def : Table()) {
        // The result carries the table's spelling, so "EN-gb" yields "en-GB".
        if (!def.name.empty() && EqualsIgnoreCase(def.name, n)) return Culture(def);
    }
    return std::nullopt;
}

Culture Culture::FromEnvironment() {
    std::string_view value;
    // The search stops at the first non-empty variable even if its culture is unknown: with
    // LC_ALL=ja_JP and LANG=de_DE the result is en-US, not de-DE.
    for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* v = std::getenv(var);
        if (v != nullptr && *v != '\0') {
            value = v;
            break;
        }
    }
    if (value.empty()) return *Get("en-US");
    std::string n = Normalise(value);
    if (IsPosixInvariant(n)) return Invariant();
    if (auto known = Get(n)) return *known;
    // "de_AT": numbers and dates of the language's main culture are far closer than en-US.
    std::string language = n.substr(0, n.find('-'));
    if (auto byLanguage = Get(language)) return *byLanguage;
    return *Get("en-US");
}

Culture Culture::Resolve(std::optional<std::string_view> commandLineName) {
    if (commandLineName) {
        // An empty name that was given differs from no name: it resolves to the invariant culture
        // and the environment is not consulted.
        if (auto known = Get(*commandLineName)) return *known;
        Log::Warning("unknown culture \"" + std::string(*commandLineName) +
                     "\"; using the environment's");
    }
    return FromEnvironment();
}

const Culture& Culture::Current() {
    return CurrentSlot();
}

void Culture::SetCurrent(Culture culture) {
    // Assigned in place, so references obtained earlier from Current see the new culture.
    CurrentSlot() = std::move(culture);
}

bool Culture::DayBeforeMonth() const noexcept {
    // Case separates day from month: "M/d/yyyy" has 'd' at 2 and 'M' at 0, giving false, while
    // "dd.MM.yyyy" has them at 0 and 3, giving true.
    auto d = shortDate_.find('d');
    auto m = shortDate_.find('M');
    return d != std::string::npos && m != std::string::npos && d < m;
}

}  // namespace bt
