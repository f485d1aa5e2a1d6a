#include "symbols/name_suggestions.h"

#include "session/diagnostic_records.h"
#include "session/options.h"
#include "session/reduced_span.h"
#include "symbols/port_connections.h"
#include "symbols/symbol_table.h"

#include <algorithm>
#include <vector>

namespace zel {
namespace {

// At most this many names are offered; more would bury the message.
constexpr std::size_t kSuggestionCapacity = 3;

// A short name is close to many others, so it is allowed fewer edits: a name
// of one or two characters only its '@', one of up to four one edit.
constexpr std::size_t kTinyNameLength = 2;
constexpr std::size_t kShortNameLength = 4;
constexpr std::size_t kShortNameEdits = 1;
constexpr std::size_t kLongNameEdits = 2;

std::size_t AllowedEdits(std::size_t length) {
    if (length <= kTinyNameLength) {
        return 0;
    }
    return length <= kShortNameLength ? kShortNameEdits : kLongNameEdits;
}

// The characters a name is made of, for the variants of a name that are
// asked of the data manager (one edit away: it can only be asked by name).
constexpr char kNameCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_";

struct Candidate {
    std::size_t distance;
    bool keepsPrefix; // written with '@' exactly when the name was
    std::string written;
};

class Suggestions {
public:
    Suggestions(std::string_view name, bool prefixed)
        : name_(name), prefixed_(prefixed),
          limit_(AllowedEdits(name.size())) {}

    // `bare` is the candidate's name, `elvor` whether it is written with '@'.
    void Consider(std::string_view bare, bool elvor) {
        const bool atPrefixed = elvor && atPrefixFlag != 0;
        std::string written(atPrefixed ? "@" : "");
        written += bare;
        if (bare == name_ && atPrefixed == prefixed_) {
            return; // the name as written
        }
        const std::size_t distance = NameDistance(name_, bare, limit_);
        if (distance > limit_) {
            return;
        }
        for (const Candidate &known : candidates_) {
            if (known.written == written) {
                return;
            }
        }
        candidates_.push_back(Candidate{distance, atPrefixed == prefixed_, std::move(written)});
    }

    // The closest first, those that keep the name's own prefix before the
    // others, then in alphabetical order, so that the notes are the same in
    // every run.
    void Attach() {
        std::sort(candidates_.begin(), candidates_.end(),
                  [](const Candidate &left, const Candidate &right) {
                      if (left.distance != right.distance) {
                          return left.distance < right.distance;
                      }
                      if (left.keepsPrefix != right.keepsPrefix) {
                          return left.keepsPrefix;
                      }
                      return left.written < right.written;
                  });
        const std::size_t shown = std::min(candidates_.size(), kSuggestionCapacity);
        for (std::size_t index = 0; index < shown; ++index) {
            const std::string &written = candidates_[index].written;
            AttachNote(NoteRecord{ZEL_NOTE_SUGGESTION, "did you mean " + written + "?",
                                  ReducedSpan(), written});
        }
    }

    std::string_view name() const { return name_; }

private:
    std::string name_;
    bool prefixed_;
    std::size_t limit_;
    std::vector<Candidate> candidates_;
};

void ConsiderSymbols(Suggestions &suggestions) {
    for (std::int32_t index = 0; index < symbolCount; ++index) {
        const SymbolEntry &symbol = symbolTable[index];
        suggestions.Consider(symbol.name, symbol.kind == kElvorVariable);
    }
}

void ConsiderPorts(Suggestions &suggestions) {
    for (const std::string &port : PortConnectionNames()) {
        suggestions.Consider(port, false);
    }
}

// The data manager answers by name only, so the names one edit away (and the
// name itself, which may lack its '@') are asked for one by one. The
// environment's status is left as it was.
void ConsiderElvorVariables(Suggestions &suggestions, VAenvironment *environment,
                            TrxHandle record) {
    if (environment == nullptr) {
        return;
    }
    const std::int32_t status = environment->status;
    const std::string name(suggestions.name());
    std::vector<std::string> variants{name};
    for (std::size_t at = 0; at < name.size(); ++at) {
        variants.push_back(name.substr(0, at) + name.substr(at + 1));
        if (at + 1 < name.size()) {
            std::string swapped = name;
            std::swap(swapped[at], swapped[at + 1]);
            variants.push_back(swapped);
        }
    }
    for (std::size_t at = 0; at <= name.size(); ++at) {
        for (const char *character = kNameCharacters; *character != '\0'; ++character) {
            variants.push_back(name.substr(0, at) + *character + name.substr(at));
            if (at < name.size() && name[at] != *character) {
                std::string replaced = name;
                replaced[at] = *character;
                variants.push_back(replaced);
            }
        }
    }
    for (const std::string &variant : variants) {
        if (variant.empty() || variant.size() > kSymbolNameCapacity) {
            continue;
        }
        VAgetvar(environment, variant.c_str(), record);
        if (environment->status == VA_STATUS_OK) {
            suggestions.Consider(variant, true);
        }
    }
    environment->status = status;
}

} // namespace

std::size_t NameDistance(std::string_view left, std::string_view right, std::size_t limit) {
    const std::size_t longer = std::max(left.size(), right.size());
    const std::size_t shorter = std::min(left.size(), right.size());
    if (longer - shorter > limit) {
        return limit + 1;
    }
    // Three rows of the distance table: two back (for transpositions), the
    // last and the one being filled.
    std::vector<std::size_t> twoBack(right.size() + 1);
    std::vector<std::size_t> previous(right.size() + 1);
    std::vector<std::size_t> current(right.size() + 1);
    for (std::size_t column = 0; column <= right.size(); ++column) {
        previous[column] = column;
    }
    for (std::size_t row = 1; row <= left.size(); ++row) {
        current[0] = row;
        for (std::size_t column = 1; column <= right.size(); ++column) {
            const std::size_t cost = left[row - 1] == right[column - 1] ? 0 : 1;
            current[column] = std::min({previous[column] + 1, current[column - 1] + 1,
                                        previous[column - 1] + cost});
            if (row > 1 && column > 1 && left[row - 1] == right[column - 2] &&
                left[row - 2] == right[column - 1]) {
                current[column] = std::min(current[column], twoBack[column - 2] + 1);
            }
        }
        twoBack.swap(previous);
        previous.swap(current);
    }
    return std::min(previous[right.size()], limit + 1);
}

void SuggestCloseNames(const char *name, bool prefixed, VAenvironment *environment,
                       TrxHandle record) {
    Suggestions suggestions(name, prefixed);
    ConsiderSymbols(suggestions);
    ConsiderPorts(suggestions);
    ConsiderElvorVariables(suggestions, environment, record);
    suggestions.Attach();
}

} // namespace zel
