#include <trx/catalogue_reader.h>

#include "catalogue_messages.h"
#include <trx/text.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace trx {
namespace {

using Words = std::vector<std::string_view>;

// Read in pieces so that a file of any size needs no buffer of its size.
constexpr std::size_t kReadChunkBytes = 65536;

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() {
        if (IsOpen()) {
            close(descriptor_);
        }
    }
    bool IsOpen() const { return descriptor_ >= 0; }
    int Get() const { return descriptor_; }

private:
    int descriptor_;
};

// Only regular files are read; a directory keeps the system's own words.
std::string NotRegularFailure(mode_t mode) {
    if (S_ISDIR(mode)) {
        return std::strerror(EISDIR);
    }
    const char *kind = S_ISFIFO(mode)   ? "a FIFO"
                       : S_ISCHR(mode)  ? "a character device"
                       : S_ISBLK(mode)  ? "a block device"
                       : S_ISSOCK(mode) ? "a socket"
                                        : "of an unknown kind";
    return std::string("not a regular file (") + kind + ")";
}

// A socket cannot be opened at all ("No such device or address"); saying
// what the file is explains more than the error does.
std::string OpenFailure(const std::string &fileName, int error) {
    struct stat status = {};
    if (stat(fileName.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        return NotRegularFailure(status.st_mode);
    }
    return std::strerror(error);
}

constexpr char kCommentStart = '#';
// What some editors write before the first line of a UTF-8 file. Unseen in
// most editors, it would be read as part of the first word.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char kCarriageReturn = '\r';
// A port abbreviation leaves room for its terminator in the entry's first
// bytes and in the buffer that FLgetabv fills.
constexpr std::size_t kMaxAbbreviationLength = FL_ABBREVIATION_BYTES - 1;
// Stream kinds and subscript counts are signed bytes of a port entry.
constexpr std::int64_t kMinStreamKind = std::numeric_limits<std::int8_t>::min();
constexpr std::int64_t kMaxStreamKind = std::numeric_limits<std::int8_t>::max();
constexpr std::int64_t kMaxSubscripts = std::numeric_limits<std::int8_t>::max();
// What VAgetdim and VAgetvtp can return.
constexpr std::int64_t kMaxDimensions = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kMinTypeCode = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMaxTypeCode = std::numeric_limits<std::int32_t>::max();

struct NamedCode {
    std::string_view name;
    std::int32_t code;
};

constexpr NamedCode kTypeCodes[] = {
    {"INTEGER", VA_TYPE_INTEGER},
    {"CHARACTER", VA_TYPE_CHARACTER},
    {"REAL", VA_TYPE_REAL},
};

constexpr NamedCode kStreamKinds[] = {
    {"MATERIAL", FL_STREAM_MATERIAL},
    {"HEAT", FL_STREAM_HEAT},
    {"WORK", FL_STREAM_WORK},
};

// Ignores the case of the word. An unknown name gives nullopt, after which the callers try the
// word as a number.
template <std::size_t N>
std::optional<std::int32_t> CodeNamed(const NamedCode (&table)[N], std::string_view word) {
    std::string upper = UpperCase(word);
    for (const NamedCode &entry : table) {
        if (entry.name == upper) {
            return entry.code;
        }
    }
    return std::nullopt;
}

// Both limits are included, so a value that passes can be cast to the narrower type whose limits
// were given. A word that is no number and a number out of range both give nullopt; a caller that
// must tell them apart has to ask WholeNumber itself.
std::optional<std::int64_t> NumberWithin(std::string_view word, std::int64_t lowest,
                                         std::int64_t highest) {
    std::optional<std::int64_t> value = WholeNumber(word);
    if (!value || *value < lowest || *value > highest) {
        return std::nullopt;
    }
    return value;
}

// The keyword followed by the words after it up to `count` words in all, as
// written: what an extra word came after.
std::string LeadingWords(std::string_view keyword, const Words &words, std::size_t count) {
    // The keyword comes from the argument and not from words[0], so it has the caller's spelling:
    // for "var x REAL 2 y" with keyword VAR and count 4 the text is "VAR x REAL 2".
    std::string text(keyword);
    for (std::size_t index = 1; index < count && index < words.size(); ++index) {
        text += ' ';
        text += words[index];
    }
    return text;
}

// Whether the line holds a carriage return that does not end it: the line
// ends of a file written with CR alone, which would otherwise run the whole
// file into one line (and one comment, when the file begins with one). A CR
// before the line feed is part of a CR LF line end and is read as a blank.
bool HasCarriageReturnLineEnd(std::string_view line) {
    std::size_t first = line.find(kCarriageReturn);
    return first != std::string_view::npos &&
           line.find_first_not_of(kCarriageReturn, first) != std::string_view::npos;
}

struct OpenDefinition {
    Definition definition;
    // The keyword and the words after it as written, for reports.
    std::string description;
    // False after a bad header: the body is still checked up to its END, but
    // the definition is not kept and takes no part in duplicate checks.
    bool usable = true;
};

// Serves a single Read, which moves the catalogue and the reports out at its end. open_ has a
// value from a header, good or bad, until its END or the next header, and the handlers test it to
// tell whether their line is allowed where it stands.
class CatalogueReader {
public:
    ReadOutcome Read(std::istream &in);

private:
    using LineHandler = void (CatalogueReader::*)(const Words &);
    // Ties an upper-case keyword to its handler. A handler gets the words of the whole line, with
    // the keyword itself at index 0.
    struct Keyword {
        std::string_view name;
        LineHandler handler;
    };
    static const Keyword kKeywords[];

    void ReadLine(std::string_view line);
    void BeginBlock(const Words &words) { BeginDefinition(DefinitionKind::Block, words); }
    void BeginStream(const Words &words) { BeginDefinition(DefinitionKind::Stream, words); }
    void BeginRecord(const Words &words) { BeginDefinition(DefinitionKind::Record, words); }
    void AddInlet(const Words &words) { AddPort(kInlet, words); }
    void AddOutlet(const Words &words) { AddPort(kOutlet, words); }
    void BeginDefinition(DefinitionKind kind, const Words &words);
    // Reports the first fault of a header, unless `quiet`; true for a good one.
    bool CheckHeader(DefinitionKind kind, const Words &words, const std::vector<std::string> &names,
                     const std::string &description, bool quiet);
    void AddVariable(const Words &words);
    void AddPort(PortDirection direction, const Words &words);
    // Whether a VAR, IN or OUT line has from `least` to `most` words; reports
    // the missing or the first extra word when not.
    bool WordCountFits(const Words &words, std::size_t least, std::size_t most,
                       const char *keyword, Problem missing);
    void EndDefinition(const Words &words);
    void CloseOpenDefinition();
    void Report(Problem problem, std::initializer_list<std::string_view> words);

    // The line being read, counted from 1.
    std::size_t line_ = 0;
    std::optional<OpenDefinition> open_;
    // Holds closed and usable definitions only, so the duplicate check does not see the one still
    // open.
    std::unique_ptr<Catalogue> catalogue_ = std::make_unique<Catalogue>();
    std::vector<LineReport> reports_;
};

const CatalogueReader::Keyword CatalogueReader::kKeywords[] = {
    {"BLOCK", &CatalogueReader::BeginBlock},   {"STREAM", &CatalogueReader::BeginStream},
    {"RECORD", &CatalogueReader::BeginRecord}, {"VAR", &CatalogueReader::AddVariable},
    {"IN", &CatalogueReader::AddInlet},        {"OUT", &CatalogueReader::AddOutlet},
    {"END", &CatalogueReader::EndDefinition},
};

ReadOutcome CatalogueReader::Read(std::istream &in) {
    std::string line;
    while (std::getline(in, line)) {
        ++line_;
        ReadLine(line);
    }
    if (open_) {
        // A missing END is reported at the line of the header, not at the last line read.
        reports_.push_back(
            {open_->definition.line, DescribeProblem(Problem::MissingEnd, {open_->description})});
    }
    std::stable_sort(reports_.begin(), reports_.end(),
                     [](const LineReport &a, const LineReport &b) { return a.line < b.line; });
    ReadOutcome outcome;
    // A single report is enough to withhold the catalogue.
    if (reports_.empty()) {
        outcome.catalogue = std::move(catalogue_);
    }
    outcome.reports = std::move(reports_);
    return outcome;
}

void CatalogueReader::ReadLine(std::string_view line) {
    // The rest of the line is still read, so that its faults are reported too.
    if (line_ == 1 && line.starts_with(kByteOrderMark)) {
        Report(Problem::ByteOrderMark, {});
        line.remove_prefix(kByteOrderMark.size());
    }
    if (HasCarriageReturnLineEnd(line)) {
        Report(Problem::CarriageReturnLineEnd, {});
        return;
    }
    line = line.substr(0, line.find(kCommentStart));
    if (line.find('\0') != std::string_view::npos) {
        Report(Problem::NulByte, {});
        return;
    }
    Words words = SplitWords(line);
    if (words.empty()) {
        return;
    }
    std::string keyword = UpperCase(words.front());
    for (const Keyword &known : kKeywords) {
        if (known.name == keyword) {
            (this->*known.handler)(words);
            return;
        }
    }
    Report(Problem::UnknownKeyword, {words.front()});
}

// Opens a definition even after a bad header; otherwise each line of its body would be reported as
// outside a definition.
void CatalogueReader::BeginDefinition(DefinitionKind kind, const Words &words) {
    std::vector<std::string> names;
    for (std::size_t index = 1; index < words.size(); ++index) {
        names.push_back(UpperCase(words[index]));
    }
    std::string description = LeadingWords(DefinitionKeyword(kind), words, words.size());
    // A definition that begins inside another one most likely means that the
    // other one lost its END: end it here, so that only this line is reported.
    bool nested = open_.has_value();
    if (nested) {
        // Must come before the close, which destroys the outer description.
        Report(Problem::NestedDefinition, {description, open_->description});
        CloseOpenDefinition();
    }
    // Closing the outer definition first lets the duplicate check see it: in BLOCK A directly
    // inside BLOCK A, the second one is found to be a duplicate and becomes unusable. The line
    // already has its nesting report, so the check stays quiet.
    bool usable = CheckHeader(kind, words, names, description, nested);
    Definition definition;
    definition.kind = kind;
    definition.words = std::move(names);
    definition.line = line_;
    open_ = OpenDefinition{std::move(definition), std::move(description), usable};
}

// The first fault in the chain wins: no name, then an extra word after BLOCK or STREAM, then a
// duplicate. A RECORD may have several path words. Find matches the kind too, so a BLOCK and a
// STREAM may share a name.
bool CatalogueReader::CheckHeader(DefinitionKind kind, const Words &words,
                                  const std::vector<std::string> &names,
                                  const std::string &description, bool quiet) {
    std::optional<LineReport> fault;
    const char *keyword = DefinitionKeyword(kind);
    if (names.empty()) {
        fault = LineReport{line_, kind == DefinitionKind::Record
                                      ? DescribeProblem(Problem::MissingPath, {})
                                      : DescribeProblem(Problem::MissingName, {keyword})};
    } else if (kind != DefinitionKind::Record && names.size() > 1) {
        // For "BLOCK MIX two" the extra word is "two" and the text before it is "BLOCK MIX".
        fault = LineReport{line_, DescribeProblem(Problem::ExtraWord,
                                                  {words[2], LeadingWords(keyword, words, 2)})};
    } else if (const Definition *first = catalogue_->Find(kind, names)) {
        fault = LineReport{line_, DescribeProblem(Problem::DuplicateDefinition,
                                                  {description, std::to_string(first->line)})};
    }
    if (fault && !quiet) {
        reports_.push_back(std::move(*fault));
    }
    // Does not depend on quiet: a fault that was not reported still makes the definition unusable.
    return !fault;
}

void CatalogueReader::AddVariable(const Words &words) {
    constexpr std::size_t kLeastWords = 3; // VAR name type
    constexpr std::size_t kMostWords = 4;  // VAR name type dims
    if (!open_) {
        Report(Problem::OutsideDefinition, {"VAR"});
        return;
    }
    if (!WordCountFits(words, kLeastWords, kMostWords, "VAR", Problem::MissingVariableWords)) {
        return;
    }
    std::optional<std::int64_t> typeCode = CodeNamed(kTypeCodes, words[2]);
    if (!typeCode) {
        typeCode = NumberWithin(words[2], kMinTypeCode, kMaxTypeCode);
    }
    if (!typeCode) {
        Report(Problem::UnknownType, {words[2]});
        return;
    }
    std::optional<std::int64_t> dimensions =
        words.size() == kMostWords ? NumberWithin(words[3], 0, kMaxDimensions) : 0;
    if (!dimensions) {
        Report(Problem::BadDimensions, {words[3]});
        return;
    }
    Definition &definition = open_->definition;
    std::string name = UpperCase(words[1]);
    if (std::optional<std::size_t> first = definition.VariableIndex(name)) {
        Report(Problem::DuplicateVariable, {words[1], open_->description,
                                            std::to_string(definition.variables[*first].line)});
        return;
    }
    definition.AddVariable({std::move(name), static_cast<std::int32_t>(*typeCode),
                            static_cast<std::int32_t>(*dimensions), line_});
}

// Both limits count the keyword too. With most = 4, a line of five words has words[4] as its extra
// word, reported as coming after the first four.
bool CatalogueReader::WordCountFits(const Words &words, std::size_t least, std::size_t most,
                                    const char *keyword, Problem missing) {
    if (words.size() < least) {
        Report(missing, {keyword});
        return false;
    }
    if (words.size() > most) {
        Report(Problem::ExtraWord, {words[most], LeadingWords(keyword, words, most)});
        return false;
    }
    return true;
}

void CatalogueReader::AddPort(PortDirection direction, const Words &words) {
    constexpr std::size_t kLeastWords = 3; // IN abbrev kind
    constexpr std::size_t kMostWords = 4;  // IN abbrev kind subs
    const char *keyword = direction == kInlet ? "IN" : "OUT";
    // The kind is tested as well, because a port inside a STREAM or RECORD is as wrong as one
    // outside any definition.
    if (!open_ || open_->definition.kind != DefinitionKind::Block) {
        Report(Problem::OutsideBlock, {keyword});
        return;
    }
    if (!WordCountFits(words, kLeastWords, kMostWords, keyword, Problem::MissingPortWords)) {
        return;
    }
    if (words[1].size() > kMaxAbbreviationLength) {
        Report(Problem::LongAbbreviation, {words[1]});
        return;
    }
    std::optional<std::int64_t> streamKind = CodeNamed(kStreamKinds, words[2]);
    if (!streamKind) {
        // Read without limits first to tell two faults apart: FOO is an unknown stream kind, while
        // 200 is a number outside the range of a signed byte.
        std::optional<std::int64_t> number = WholeNumber(words[2]);
        if (!number) {
            Report(Problem::UnknownStreamKind, {words[2]});
            return;
        }
        streamKind = NumberWithin(words[2], kMinStreamKind, kMaxStreamKind);
        if (!streamKind) {
            Report(Problem::StreamKindOutOfRange, {words[2]});
            return;
        }
    }
    // As with dimensions, an omitted count is 0 and only a given fourth word can fail.
    std::optional<std::int64_t> subscripts =
        words.size() == kMostWords ? NumberWithin(words[3], 0, kMaxSubscripts) : 0;
    if (!subscripts) {
        Report(Problem::BadSubscripts, {words[3]});
        return;
    }
    PortEntry entry;
    std::string abbreviation = UpperCase(words[1]);
    // The entry starts as zeros and the length was checked above, so a 3-character abbreviation
    // fills bytes 0 to 2 and byte 3 stays as its terminator.
    std::memcpy(entry.bytes, abbreviation.data(), abbreviation.size());
    // The cast through int8_t keeps the sign in the byte: -1 is stored as 255 and reads back as -1
    // from a signed byte.
    entry.bytes[FL_PORT_KIND_OFFSET] =
        static_cast<unsigned char>(static_cast<std::int8_t>(*streamKind));
    entry.bytes[FL_PORT_SUBSCRIPTS_OFFSET] =
        static_cast<unsigned char>(static_cast<std::int8_t>(*subscripts));
    open_->definition.ports[direction].push_back(entry);
    // The count is stored apart from the vector, so both must grow together.
    ++open_->definition.portCounts[direction];
}

void CatalogueReader::EndDefinition(const Words &words) {
    if (!open_) {
        Report(Problem::OutsideDefinition, {"END"});
        return;
    }
    // An extra word is reported, but the END still counts; otherwise the next header would be
    // reported as nested too.
    if (words.size() > 1) {
        Report(Problem::ExtraWord, {words[1], "END"});
    }
    CloseOpenDefinition();
}

// Needs an open definition, which both callers have checked. An unusable one is dropped here
// without a further report, since its fault was recorded at the header.
void CatalogueReader::CloseOpenDefinition() {
    if (open_->usable) {
        catalogue_->Add(std::move(open_->definition));
    }
    open_.reset();
}

// Takes the current line, so Read builds the report of a missing END itself, with the line of the
// header.
void CatalogueReader::Report(Problem problem, std::initializer_list<std::string_view> words) {
    reports_.push_back({line_, DescribeProblem(problem, words)});
}

} // namespace

ReadOutcome ReadCatalogue(std::istream &in) { return CatalogueReader().Read(in); }

FileText ReadFileText(const std::string &fileName) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never
    // come; what the descriptor is decides before anything is read.
    Descriptor file(open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.IsOpen()) {
        return {{}, OpenFailure(fileName, errno)};
    }
    struct stat status = {};
    if (fstat(file.Get(), &status) != 0) {
        return {{}, std::strerror(errno)};
    }
    if (!S_ISREG(status.st_mode)) {
        return {{}, NotRegularFailure(status.st_mode)};
    }
    FileText read;
    std::vector<char> chunk(kReadChunkBytes);
    for (;;) {
        ssize_t got = ::read(file.Get(), chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return {{}, std::strerror(errno)};
        }
        if (got == 0) {
            return read;
        }
        read.text.append(chunk.data(), static_cast<std::size_t>(got));
    }
}

} // namespace trx
