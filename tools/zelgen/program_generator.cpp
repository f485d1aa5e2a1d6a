/*
 * Writes random ZEL source text in one forward pass and records, beside the text, the places and
 * names that a later step can use to damage it. GenerateProgram makes one ProgramWriter, whose
 * Write runs Procedure for each procedure: a header chosen from the catalogue, then declarations,
 * then random statements. Statement methods append whole lines to the output, while expression and
 * condition builders return text with a precedence level, so that parentheses can be added where
 * an outer operator needs them. The lists of locals, qualifiers, ports and active loops are filled
 * as lines are written and read by every later choice of operand. The order header, declarations,
 * body is therefore required, and these lists are renewed for each procedure.
 */
#include "program_generator.h"

#include <algorithm>
#include <cctype>
#include <functional>

namespace zelgen {
namespace {

// How deep statements and expressions nest. Deeper programs find nothing
// new, and the compiler stack (500 records) must never be the limit.
constexpr int kMostStatementDepth = 3;
// Assignment draws a depth from 0 to this value. Each operator or call hands depth - 1 to its
// operands, and depth 0 gives a constant or a reference, so 3 allows three operators or calls one
// inside the other. Conditions and message texts draw a smaller depth of their own, at most 2.
constexpr int kMostExpressionDepth = 3;
// Statements of a procedure body at its top level, and of a nested body.
constexpr int kFewestTopStatements = 6;
constexpr int kMostTopStatements = 16;
// Body draws 1 to this many statements. A top-level loop with full bodies down to the greatest
// depth thus holds at most 3 * 3 * 3 = 27 innermost statements, apart from what ENCRYPT sections
// and added ELSE parts bring.
constexpr int kMostNestedStatements = 3;
// The compiler refuses text runs of more than 80 characters and names of
// more than 40; the generator stays within both.
constexpr std::size_t kLongestTextRun = 60;
// NewLocal pads some names to exactly this length to meet the limit itself, so a value above the
// compiler's 40 would put refused names into programs that are meant to be well formed.
constexpr std::size_t kLongestName = 40;
// Used only when the caller gives no count; a count that is given is not held to this limit.
constexpr int kMostProceduresBySeed = 3;

// Precedence levels of arithmetic expressions, loosest first; a context
// that needs a tighter level puts the expression in parentheses.
constexpr int kAdditive = 1; // a + b, - a
// Joining text with // has the same level as * and /, so Binary handles it with no case of its
// own.
constexpr int kTerm = 2;     // a * b, a / b, a // b
constexpr int kFactor = 3;   // a ^ b
constexpr int kPrimary = 4;  // constants, references, calls, ( ... )

// Levels of conditions, loosest first.
constexpr int kXorLevel = 0;
constexpr int kOrLevel = 1;
constexpr int kAndLevel = 2;
// The same number as kFactor, but on another scale. Expression::level holds a level of either
// scale, so a finished condition must be combined by LogicallyJoined and not passed to Wrapped
// with an arithmetic level.
constexpr int kRelation = 3;

// A piece of source text with the two facts that its user needs. No tree is kept: an outer
// operator looks at `level` to decide on parentheses and at `constant` to pass that property on,
// so both must be right whenever `text` is put together by hand.
struct Expression {
    std::string text;
    int level;
    // Only constants and operators on them: such a comparison as a
    // condition is refused as a logical constant.
    bool constant;
};

// A declared variable with its spellings. They differ only for a name split in two: RATIO7 cut
// after two letters is declared and assigned as "RA TIO7" but read as "RATIO7". FindLocal compares
// `reference`, which makes it the identity of the local.
struct Local {
    std::string declared;  // as the declaration writes it
    std::string reference; // as an operand writes it
    std::string target;    // as an assignment target writes it
    ValueType type;
    // 0 for a scalar, otherwise the number of subscripts that a reference must carry (1 or 2).
    int dimensions;
    bool quoted; // a %name%: written as it stands, never in another case
};

// A declared QUALIFIER name. `record` points into the catalogue and tells which variables may
// follow the dot; `dimensions` counts the subscripts of the qualifier itself, written before the
// dot.
struct Qualifier {
    std::string name;
    const PathRecord *record;
    int dimensions;
};

// One way to reach a variable: the text before its name (a qualifier and
// its dot, or nothing), its name, and what it holds.
struct Reachable {
    std::string qualifier; // empty for a reference without one
    // Subscripts of the qualifier, separate from those of the variable: with 1 here and 2 in
    // `dimensions` the reference has the form Q(i).@V(j, k).
    int qualifierDimensions;
    std::string name;
    ValueType type;
    int dimensions;
    bool qualified;
    bool elvor; // a variable of the data manager, named with '@'
    bool port;  // a port connection variable itself
    // True for locals that are not the variable of an enclosing loop and for variables of the
    // procedure's own record. Predefined names, qualified variables and ports can be read but are
    // not chosen as targets.
    bool assignable;
};

const std::vector<std::string> kNameStems = {
    "TOTAL", "FLOWSUM", "RATIO", "COUNTER", "INDEX", "LIMIT", "LABEL", "TAGTEXT", "SCALE",
    "OFFSET", "DELTA", "SUMS", "MEAN", "PEAK", "BASIS", "LEVEL", "RATE", "FACTOR", "WEIGHT",
    "NOTE", "RESULT", "VALUE", "PART", "LOAD"};
// Kept apart from kNameStems because loop variables are declared with plain names only, without
// the special forms of NewLocal. FreshName adds a number, so a program shows I7 or KX12 and not a
// bare I.
const std::vector<std::string> kLoopStems = {"I", "J", "K", "IX", "JX", "KX", "M", "N"};
const std::vector<std::string> kWords = {
    "flow",   "feed",   "product", "stream", "block", "pressure", "temperature", "duty",
    "phase",  "check",  "value",   "limit",  "set",   "point",    "result",      "mixed",
    "liquid", "vapour", "total",   "of",     "the",   "is",       "at",          "kPa"};
// Characters that a text run and a string hold safely: none opens a
// string, a quoted name, a comment, a substitution or a nested text.
const char kSafePunctuation[] = ".,:;-+=()/*<>!";

// The keywords of the language: a name split into parts must not make one.
bool IsKeyword(const std::string &word) {
    // The comparison is exact, so `word` must be in upper case, as the stems are. Both parts of a
    // split name are tested: NOTE5 cut after three letters would give NOT and E5, and TOTAL7 cut
    // after two would give TO and TAL7, so neither cut is used.
    static const std::vector<std::string> keywords = {
        "ABS", "ACOS", "KVB_GETCHILD", "KVB_ISCHILD", "KVB_GETIVAL", "KVB_GETRVAL", "KVB_GETCVAL",
        "KVB_NELEM", "AND", "ASIN", "ATAN", "ZEL_COMPNO", "ZEL_RXNID", "ZEL_STYPE", "ZEL_UOMSET",
        "ZEL_WATER", "BEGIN", "BY", "CHAR", "CHARACTERS", "CHARACTER", "CONNECTIONSTREAM",
        "CONTROLLER", "COS", "COSH", "DBLE", "DEFINED", "DO", "DOUBLE", "ELSE", "ELSEIF", "ENCRYPT",
        "END", "ENDIF", "ENDFOR", "ENDWITHIN", "ERROR", "EXP", "FATAL", "FEEDSTREAM", "FLOAT", "FOR",
        "GETBASIS", "GETBASISTYPE", "GETCONBLK", "GETCONTYPE", "IF", "INFORMATION", "INITIAL",
        "INITIALS", "INT", "INTEGER", "LABEL_ID", "LOG", "LOGICAL", "MACRO", "MANIPULABLE",
        "MANIPULATE", "MEASURABLE", "MEASURE", "MODEL", "NAME", "NELEM", "NOR", "NORMAL", "NOT",
        "OBJTYPE", "OPEN", "ON", "OR", "PARAMETER", "PARAMETERS", "PRESET", "PRODUCTSTREAM",
        "QUALIFIER", "REACTIONS", "REAL", "SET", "SETS", "SIN", "SINH", "STEP", "STREAMID", "SQRT",
        "TAN", "TANH", "THEN", "TO", "TRANSLATE", "USER", "VIA", "WARNING", "WITHIN", "XNOR", "XOR"};
    return std::find(keywords.begin(), keywords.end(), word) != keywords.end();
}

std::string Lower(std::string text) {
    for (char &each : text) {
        each = static_cast<char>(std::tolower(static_cast<unsigned char>(each)));
    }
    return text;
}

// Holds the state of one program while it is written. Text is only ever appended: methods without
// a result add lines to source_, and the builders return text for a caller to put on a line. A
// caller that needs a statement position must take it before its first line goes out.
class ProgramWriter {
public:
    // The catalogue is kept by reference and pointers into it are stored, so it must outlive the
    // writer and stay unchanged while the writer works.
    ProgramWriter(std::uint64_t seed, const Catalogue &catalogue)
        : random_(seed), catalogue_(catalogue) {}

    GeneratedSource Write(std::uint64_t seed, int procedureCount) {
        // Zero or less leaves the number of procedures to the random sequence. That draw is not
        // made when a count is given, so asking for two procedures need not give the same text as
        // a seed that draws two by itself.
        if (procedureCount <= 0) {
            procedureCount = random_.Between(1, kMostProceduresBySeed);
        }
        // Here the seed serves only as text in the first line; the random sequence was already
        // started from the constructor's argument. The two must be the same number for the line to
        // be true.
        Line("# Generated by zelgen --seed " + std::to_string(seed));
        for (int index = 0; index < procedureCount; ++index) {
            Procedure();
        }
        // Moves the result out and leaves source_ without a usable program, so a writer is good
        // for a single call of Write.
        return std::move(source_);
    }

private:
    // ---- output ---------------------------------------------------------

    void Line(const std::string &text) {
        // Only the first line of `text` gets the indentation. Text with line ends inside, from
        // OperatorSpace or TextBlock, must bring the spaces of its further lines itself.
        source_.text += std::string(static_cast<std::size_t>(indent_ * 3), ' ') + text + "\n";
    }

    // Records the offset at which the next statement will begin, with the index of its procedure.
    // It must run before the statement's first Line, so that the offset falls at the start of that
    // line, before the indentation. Header and declarations are left out through bodyStarted_,
    // because a statement put in there would come too early.
    void MarkStatementStart() {
        if (bodyStarted_) {
            source_.insertionPoints.push_back({source_.text.size(), source_.procedures.size() - 1});
        }
    }

    // A keyword as written: the scanner takes any case.
    std::string Kw(const std::string &keyword) {
        if (random_.Chance(6)) {
            return Lower(keyword);
        }
        return keyword;
    }

    // A name of the catalogue or a plain local as written in one place.
    std::string Cased(const std::string &name) {
        // Must not be applied to a %name%, whose case has to stay; Written makes that distinction
        // for locals.
        if (random_.Chance(5)) {
            return Lower(name);
        }
        return name;
    }

    // ---- procedures -----------------------------------------------------

    void Procedure() {
        // Clears what belonged to the previous procedure, so that no operand names a variable
        // declared elsewhere. predefined_ is missing here because each branch of Header assigns it
        // anew, and indent_ because Body puts back every step that it takes.
        locals_.clear();
        qualifiers_.clear();
        activeLoops_.clear();
        usedNames_.clear();
        loopVariables_.clear();
        computedNames_.clear();
        encrypting_ = false;
        insideController_ = false;
        bodyStarted_ = false;
        ports_.clear();
        procedureVariables_ = nullptr;
        // The entry must exist before Declarations, which fills the last entry, and before any
        // statement is marked, since the mark stores size() - 1 as the procedure index.
        source_.procedures.push_back({});
        if (random_.Chance(40)) {
            Line("");
            Comment();
        }
        Header();
        Declarations();
        // From here on statement starts are recorded; everything before this point is header and
        // declarations.
        bodyStarted_ = true;
        const int count = random_.Between(kFewestTopStatements, kMostTopStatements);
        for (int index = 0; index < count; ++index) {
            Statement(0);
        }
        if (random_.Chance(10)) {
            // A section left open runs to the end of the procedure.
            MarkStatementStart();
            Line(Kw("ENCRYPT"));
            // Nothing sets this back here, as no NORMAL line is written. The next call of
            // Procedure clears it.
            encrypting_ = true;
            MessageStatement();
            TextBlock();
        }
    }

    // Picks what the procedure translates: a block for choices 0 to 3, a stream for 4 to 7, a set
    // of reactions for 8 and 9. Each branch sets procedureVariables_ and predefined_, which later
    // steps use without checking. Ports come only with a block, so for the other two kinds ports_
    // stays empty.
    void Header() {
        const int choice = random_.Between(0, 9);
        if (choice < 4) {
            const BlockType &block = random_.Pick(catalogue_.blocks);
            procedureVariables_ = &block.variables;
            ports_ = block.ports;
            predefined_ = {{"BLOCKID", ValueType::Character},
                           {"LONGBLOCKID", ValueType::Character},
                           {"PDRIVEN", ValueType::Integer}};
            Line(Kw("TRANSLATE") + " " + Cased(block.name));
            return;
        }
        if (choice < 8) {
            static const std::vector<std::string> kinds = {
"FEEDSTREAM", "PRODUCTSTREAM", "CONNECTIONSTREAM"};
            const auto &streamKind = random_.Pick(kinds);
            const StreamType &stream = random_.Pick(catalogue_.streams);
            procedureVariables_ = &stream.variables;
            predefined_ = {{"STREAM_ID", ValueType::Character},
                           {"STREAMTYPE", ValueType::Character},
                           {"PDRIVEN", ValueType::Integer}};
            Line(Kw("TRANSLATE") + " " + Kw(streamKind) + " " + Cased(stream.name));
            return;
        }
        // Only records with a reactions name can head such a procedure. The chosen pointer is
        // followed at once, so the catalogue must hold at least one such record.
        std::vector<const PathRecord *> sets;
        for (const PathRecord &record : catalogue_.records) {
            if (!Catalogue::ReactionsName(record).empty()) {
                sets.push_back(&record);
            }
        }
        const PathRecord *set = random_.Pick(sets);
        procedureVariables_ = &set->variables;
        predefined_ = {{"REACTIONID", ValueType::Character}, {"PDRIVEN", ValueType::Integer}};
        Line(Kw("TRANSLATE") + " " + Kw("REACTIONS") + " " + Cased(Catalogue::ReactionsName(*set)));
    }

    // ---- declarations ---------------------------------------------------

    std::string FreshName(const std::vector<std::string> &stems) {
        // Draws until a name is new in this procedure. Each stem gives 99 names, and the loop ends
        // only while one of them is free, so a short list of stems must not be asked for hundreds
        // of names. Locals, qualifiers and path names share usedNames_, so none of them takes a
        // name of another.
        for (;;) {
            std::string name = random_.Pick(stems) + std::to_string(random_.Between(1, 99));
            if (std::find(usedNames_.begin(), usedNames_.end(), name) == usedNames_.end()) {
                usedNames_.push_back(name);
                return name;
            }
        }
    }

    // A new local: mostly a plain name, now and then one of the other
    // forms that the scanner reads as a name.
    Local NewLocal(ValueType type, int dimensions) {
        // The plain name is reserved in usedNames_ before it is changed into another form. Two
        // locals therefore differ in their plain names even when one is written as $RATE4 or
        // %rate4%.
        std::string name = FreshName(kNameStems);
        Local local{name, name, name, type, dimensions, false};
        const int form = random_.Between(0, 99);
        if (form < 4) {
            // Exactly as long as a name may be.
            std::string longName = name;
            // The name from FreshName has at most 7 letters and 2 digits, so this only lengthens
            // it: RATIO7 gets 34 letters X to reach 40.
            longName.resize(kLongestName, 'X');
            local = {longName, longName, longName, type, dimensions, false};
        } else if (form < 8) {
            local = {"$" + name, "$" + name, "$" + name, type, dimensions, false};
        } else if (form < 12) {
            const std::string odd = name + (random_.Chance(50) ? "!A" : "|B");
            local = {odd, odd, odd, type, dimensions, false};
        } else if (form < 16) {
            // A quoted name keeps its case in the token; the compiler
            // upper-cases it when it declares and resolves it.
            const std::string quoted = "%" + Lower(name) + "%";
            local = {quoted, quoted, quoted, type, dimensions, true};
        } else if (const std::size_t letters = name.find_first_of("0123456789");
                   form < 20 && dimensions == 0 && letters >= 2) {
            // Identifiers written next to each other form one name; the
            // cut falls among the letters, so that both parts are names.
            const std::size_t cut = 1 + random_.Below(letters - 1);
            // `letters` is the position of the first digit. For RATIO7 it is 5, so the cut is 1 to
            // 4: the head has at least one letter, and the tail starts with a letter and keeps the
            // digits.
            const std::string head = name.substr(0, cut);
            const std::string tail = name.substr(cut);
            if (!IsKeyword(head) && !IsKeyword(tail)) {
                // When either part is a keyword this is skipped and the local keeps the plain name
                // set at the start.
                local = {head + " " + tail, name, head + " " + tail, type, dimensions, false};
            }
        }
        return local;
    }

    // Gives one bound as a constant from 2 to 6 or as an integer scalar, now and then with 1 to 3
    // added. It reads procedureVariables_, so Header must have run. Only scalars are taken, which
    // keeps subscripts out of bounds.
    std::string DimensionBound() {
        if (random_.Chance(75)) {
            return std::to_string(random_.Between(2, 6));
        }
        std::vector<std::string> bounds;
        for (const Local &local : locals_) {
            if (local.type == ValueType::Integer && local.dimensions == 0) {
                bounds.push_back(Written(local.reference, local.quoted));
            }
        }
        for (const RecordVariable &variable : *procedureVariables_) {
            if (variable.type == ValueType::Integer && variable.dimensions == 0) {
                bounds.push_back("@" + Cased(variable.name));
            }
        }
        if (bounds.empty()) {
            return "3";
        }
        std::string bound = random_.Pick(bounds);
        if (random_.Chance(50)) {
            bound += " + " + std::to_string(random_.Between(1, 3));
        }
        return bound;
    }

    std::string Written(const std::string &name, bool quoted) {
        return quoted ? name : Cased(name);
    }

    // Writes one declaration of `count` names and adds each to locals_. The caller gives at least
    // 1. With a count of 1 the name is a scalar, because arrays come only from the second name on;
    // declarations inside a body rely on this.
    void DeclarationLine(ValueType type, int count) {
        std::string line = Kw(TypeWord(type)) + " ";
        for (int index = 0; index < count; ++index) {
            // The first name is a scalar, so that every type has one.
            const int dimensions = index > 0 && random_.Chance(35) ? random_.Between(1, 2) : 0;
            Local local = NewLocal(type, dimensions);
            if (index > 0) {
                line += ", ";
            }
            line += local.declared;
            if (dimensions > 0) {
                line += "(";
                for (int bound = 0; bound < dimensions; ++bound) {
                    line += bound > 0 ? ", " : "";
                    line += DimensionBound();
                }
                line += ")";
            }
            // Added only after its bounds are written, so an array cannot appear in its own
            // bounds. An integer declared earlier on the same line is already in the list and can.
            locals_.push_back(local);
        }
        if (random_.Chance(15)) {
            line += "   # " + Words(3);
        }
        Line(line);
    }

    void Declarations() {
        // Loop variables first, so that dimensions and loops can use them.
        std::string loops = Kw("INTEGER") + " ";
        // The number of loop variables also limits how deep FOR statements nest, since each active
        // loop needs a variable of its own.
        const int loopCount = random_.Between(2, 4);
        for (int index = 0; index < loopCount; ++index) {
            const std::string name = FreshName(kLoopStems);
            loops += (index > 0 ? ", " : "") + name;
            locals_.push_back({name, name, name, ValueType::Integer, 0, false});
            loopVariables_.push_back(name);
        }
        Line(loops);
        // One declaration of each type is certain, and its first name is a scalar. LocalOfType and
        // Reference depend on this: they pick from the matching variables and have no answer for a
        // type without one.
        for (ValueType type : {ValueType::Integer, ValueType::Real, ValueType::Character}) {
            DeclarationLine(type, random_.Between(1, 4));
        }
        if (random_.Chance(40)) {
            // The cast needs the three types to be numbered 0 to 2; a new or renumbered ValueType
            // must be followed up here and in Statement.
            DeclarationLine(static_cast<ValueType>(random_.Below(3)), random_.Between(1, 2));
        }
        if (random_.Chance(30)) {
            ComputedDeclaration();
        }
        const int qualifierCount = random_.Between(0, 2);
        for (int index = 0; index < qualifierCount; ++index) {
            QualifierDeclaration();
        }
        // Collects what the damage step needs once all declarations are known. The list of arrays
        // stays complete afterwards, as a declaration in the body adds only a scalar. The integer
        // target is the first integer scalar, which is the first loop variable because those enter
        // locals_ first.
        for (const Local &local : locals_) {
            if (local.dimensions > 0) {
                source_.procedures.back().arrays.push_back(
                    {local.reference, local.type, local.dimensions});
            } else if (local.type == ValueType::Integer && source_.procedures.back().integerTarget.empty()) {
                source_.procedures.back().integerTarget = local.target;
            }
        }
    }

    // A real whose name is computed when the procedure runs.
    void ComputedDeclaration() {
        // Gives a name such as RATIO7&"Q"& or RATIO7&I5&. It goes to computedNames_ and not to
        // locals_, so it serves only as an assignment target and is written there exactly as it
        // was declared.
        const std::string stem = FreshName(kNameStems);
        const std::string name = stem + "&" + SubstitutedName() + "&";
        computedNames_.push_back(name);
        Line(Kw("REAL") + " " + name);
    }

    std::string SubstitutedName() {
        if (random_.Chance(50)) {
            return "\"" + std::string(1, static_cast<char>('A' + random_.Below(26))) + "\"";
        }
        return LocalOfType(ValueType::Integer);
    }

    // Picks a scalar local and gives it as an operand writes it. There must be one of `type`, so
    // this can be used only after the declarations of that type. The pointers in `found` are good
    // only until locals_ grows.
    std::string LocalOfType(ValueType type) {
        std::vector<const Local *> found;
        for (const Local &local : locals_) {
            if (local.type == type && local.dimensions == 0) {
                found.push_back(&local);
            }
        }
        const Local *local = random_.Pick(found);
        return Written(local->reference, local->quoted);
    }

    // Writes the record path as quoted parts, then one or two names that all stand for that
    // record. The names go to qualifiers_ and not to locals_, so they appear before a dot and not
    // as operands by themselves.
    void QualifierDeclaration() {
        const PathRecord &record = random_.Pick(catalogue_.records);
        std::string line = Kw("QUALIFIER") + " ";
        for (std::size_t index = 0; index < record.path.size(); ++index) {
            line += index > 0 ? ", \"" : "\"";
            line += random_.Chance(10) ? Lower(record.path[index]) : record.path[index];
            line += "\"";
        }
        line += " ";
        const int count = random_.Between(1, 2);
        for (int index = 0; index < count; ++index) {
            const std::string name = FreshName({"COMPS", "PROPS", "DATA", "REC", "SETQ"});
            const int dimensions = random_.Chance(25) ? 1 : 0;
            line += (index > 0 ? ", " : "") + name;
            if (dimensions > 0) {
                line += "(" + std::to_string(random_.Between(2, 4)) + ")";
            }
            qualifiers_.push_back({name, &record, dimensions});
        }
        Line(line);
    }

    // ---- references -----------------------------------------------------

    std::vector<Reachable> Reachables() {
        std::vector<Reachable> all;
        for (const Local &local : locals_) {
            // The variable of an enclosing loop can still be read but is not offered as a target,
            // so no assignment inside a loop changes its counter.
            const bool loopActive =
                std::find(activeLoops_.begin(), activeLoops_.end(), local.reference) != activeLoops_.end();
            all.push_back({"", 0, local.reference, local.type, local.dimensions, false, false, false,
                           !loopActive});
        }
        for (const auto &[name, type] : predefined_) {
            all.push_back({"", 0, name, type, 0, false, false, false, false});
        }
        for (const RecordVariable &variable : *procedureVariables_) {
            all.push_back({"", 0, "@" + variable.name, variable.type, variable.dimensions, false,
                           true, false, true});
        }
        return all;
    }

    // The qualified ways: a qualifier variable or a port connection
    // variable before the dot.
    std::vector<Reachable> QualifiedReachables() {
        // A declared qualifier takes its variables from the record of its path; a port takes them
        // from the stream type that matches the port's kind. None is assignable, and each name
        // starts with '@', so FindLocal finds no local for it.
        std::vector<Reachable> all;
        for (const Qualifier &qualifier : qualifiers_) {
            for (const RecordVariable &variable : qualifier.record->variables) {
                all.push_back({qualifier.name, qualifier.dimensions, "@" + variable.name, variable.type, variable.dimensions, true, true,
                               false, false});
            }
        }
        for (const Port &port : ports_) {
            const StreamType &stream = catalogue_.StreamOfKind(port.kind);
            for (const RecordVariable &variable : stream.variables) {
                all.push_back({PortName(port), port.subscripts, "@" + variable.name, variable.type, variable.dimensions, true, true,
                               false, false});
            }
        }
        return all;
    }

    // Ports as operands by themselves, of character type and with their own subscripts. Empty
    // unless the procedure translates a block that has ports, so callers that pick directly from
    // this list test ports_ first.
    std::vector<Reachable> PortReachables() {
        std::vector<Reachable> all;
        for (const Port &port : ports_) {
            all.push_back({"", 0, PortName(port), ValueType::Character, port.subscripts, false,
                           false, true, false});
        }
        return all;
    }

    static std::string PortName(const Port &port) {
        return (port.inlet ? "INPORT_" : "OUTPORT_") + port.abbreviation;
    }

    // Subscripts inside a qualified variable are resolved in the
    // qualifier's record, so they hold only constants and plain locals.
    std::string PlainInteger() {
        // A constant from 1 to 4 or an integer scalar, sometimes with 1 or 2 added. Since it uses
        // LocalOfType and not Reference, no '@' variable and no further subscript can come in.
        if (random_.Chance(45)) {
            return std::to_string(random_.Between(1, 4));
        }
        std::string name = LocalOfType(ValueType::Integer);
        if (random_.Chance(25)) {
            name += " + " + std::to_string(random_.Between(1, 2));
        }
        return name;
    }

    // Gives "" for a scalar, so callers need not ask first. The depth restarts at 1 here instead
    // of counting down from the caller's, so a reference in a subscript can carry subscripts of
    // its own. What ends such a chain is the frequent choice of PlainInteger, which must stay
    // frequent.
    std::string Subscripts(int count, bool plain) {
        if (count == 0) {
            return "";
        }
        std::string text = "(";
        for (int index = 0; index < count; ++index) {
            text += index > 0 ? ", " : "";
            text += plain || random_.Chance(70) ? PlainInteger() : IntegerExpression(1).text;
        }
        return text + ")";
    }

    // The reference text for `reachable`, with all its subscripts.
    std::string ReferenceText(const Reachable &reachable, bool withSubscripts = true) {
        // The qualifier's own subscripts are free expressions, while those after the dot are
        // limited to plain integers. Without `withSubscripts` only the variable loses its
        // subscripts; the qualifier keeps its own.
        std::string text;
        if (reachable.qualified) {
            text = Cased(reachable.qualifier) + Subscripts(reachable.qualifierDimensions, false) + ".";
        }
        // A Reachable does not tell whether a name is quoted, so the local is looked up again.
        // Names that are no locals, such as '@' variables, ports and predefined names, take the
        // other branch.
        const Local *local = FindLocal(reachable.name);
        text += local != nullptr ? Written(local->reference, local->quoted) : Cased(reachable.name);
        if (withSubscripts) {
            text += Subscripts(reachable.dimensions, reachable.qualified);
        }
        return text;
    }

    const Local *FindLocal(const std::string &reference) const {
        for (const Local &local : locals_) {
            if (local.reference == reference) {
                return &local;
            }
        }
        return nullptr;
    }

    using Filter = std::function<bool(const Reachable &)>;

    // Candidates of all kinds that pass `filter`: plain, qualified and port
    // connection variables.
    std::vector<Reachable> Candidates(const Filter &filter, bool allowQualified, bool allowPorts) {
        // Plain variables always take part, and the flags add the other two kinds. The result can
        // be empty when nothing passes the filter, so a caller must choose a filter that some
        // declared or catalogue variable is sure to meet.
        std::vector<Reachable> found;
        for (const Reachable &each : Reachables()) {
            if (filter(each)) {
                found.push_back(each);
            }
        }
        if (allowQualified) {
            for (const Reachable &each : QualifiedReachables()) {
                if (filter(each)) {
                    found.push_back(each);
                }
            }
        }
        if (allowPorts) {
            for (const Reachable &each : PortReachables()) {
                if (filter(each)) {
                    found.push_back(each);
                }
            }
        }
        return found;
    }

    // Gives a variable of exactly `type`, with no conversion. The declarations guarantee at least
    // one, and the result is marked as not constant, which Varying uses as its last resort.
    Expression Reference(ValueType type) {
        // Qualified references now and then, plain ones mostly.
        const bool qualified = random_.Chance(25);
        std::vector<Reachable> found =
            Candidates([type](const Reachable &each) { return each.type == type; }, qualified,
                       type == ValueType::Character && random_.Chance(30));
        return {ReferenceText(random_.Pick(found)), kPrimary, false};
    }

    // ---- expressions ----------------------------------------------------

    static Expression Wrapped(const Expression &expression, int level) {
        // A higher level binds tighter, so parentheses are needed only when the operand is looser
        // than asked. Asking "a + b" (level 1) for kTerm (2) gives "(a + b)", which is then a
        // primary. Parentheses do not change whether the text is constant.
        if (expression.level >= level) {
            return expression;
        }
        return {"(" + expression.text + ")", kPrimary, expression.constant};
    }

    // An empty list of arguments gives NAME(). `constant` is the caller's decision: conversions
    // and mathematical functions pass on that of their argument, while calls that ask the model
    // for something pass false even when all arguments are constants.
    Expression Call(const std::string &function, const std::vector<Expression> &arguments,
                    bool constant) {
        std::string text = Kw(function) + "(";
        for (std::size_t index = 0; index < arguments.size(); ++index) {
            text += (index > 0 ? ", " : "") + arguments[index].text;
        }
        return {text + ")", kPrimary, constant};
    }

    // Between an operator and its right operand a statement may go on on
    // the next line, except on lines that the scanner ends itself.
    std::string OperatorSpace() {
        // The flag is tested first, so no random draw is made where breaks are forbidden. A
        // continued line is indented six spaces more than the statement it belongs to.
        if (lineBreaksAllowed_ && random_.Chance(4)) {
            return "\n" + std::string(static_cast<std::size_t>(indent_ * 3 + 6), ' ');
        }
        return " ";
    }

    Expression Binary(const Expression &left, const std::string &op, const Expression &right,
                      int level) {
        const int leftLevel = level;
        // The right operand must be one level tighter than the operator, because operators of one
        // level group from the left. Joining a and "b - c" with a minus gives "a - (b - c)";
        // without the parentheses the text would mean (a - b) - c. On the left the same level
        // needs none.
        const int rightLevel = level == kAdditive ? kTerm : kFactor;
        const Expression l = Wrapped(left, leftLevel);
        const Expression r = Wrapped(right, rightLevel);
        return {l.text + " " + op + OperatorSpace() + r.text, level, left.constant && right.constant};
    }

    Expression Power(const Expression &base, const Expression &exponent) {
        // The base must be a primary, so "-a" or "a ^ b" as a base gets parentheses, while an
        // exponent may itself be a power.
        const Expression b = Wrapped(base, kPrimary);
        const Expression e = Wrapped(exponent, kFactor);
        return {b.text + " ^ " + e.text, kFactor, base.constant && exponent.constant};
    }

    Expression Negated(const Expression &operand) {
        // A sum gets parentheses, a product does not: "a + b" becomes "-(a + b)" and "a * b"
        // becomes "-a * b". An operand that is already negated has level kAdditive and gets them
        // too, so two minus signs do not follow each other directly.
        const Expression o = Wrapped(operand, kTerm);
        return {"-" + std::string(random_.Chance(50) ? " " : "") + o.text, kAdditive, operand.constant};
    }

    Expression IntegerConstant() {
        return {std::to_string(random_.Between(0, 500)), kPrimary, true};
    }

    // Serves as divisor. Starting at 1 keeps a division of constants from having zero below the
    // line.
    Expression NonZeroIntegerConstant() {
        return {std::to_string(random_.Between(1, 50)), kPrimary, true};
    }

    // Covers the ways of writing a real: "12.", ".7", "4E2", "3.25E-6", ".5e+2" and "12.7". Each
    // has a point or an exponent, without which the text would be an integer.
    Expression RealConstant() {
        const int whole = random_.Between(0, 999);
        const int fraction = random_.Between(0, 99);
        std::string text;
        switch (random_.Below(6)) {
        case 0:
            text = std::to_string(whole) + ".";
            break;
        case 1:
            // The addition of 1 keeps the digits from being a lone 0: the range 0 to 99 becomes .1
            // to .100.
            text = "." + std::to_string(fraction + 1);
            break;
        case 2:
            text = std::to_string(random_.Between(1, 9)) + "E" + std::to_string(random_.Between(0, 3));
            break;
        case 3:
            text = std::to_string(random_.Between(1, 9)) + "." + std::to_string(fraction) + "E-" +
                   std::to_string(random_.Between(1, 8));
            break;
        case 4:
            text = "." + std::to_string(random_.Between(1, 9)) + "e+" + std::to_string(random_.Between(1, 2));
            break;
        default:
            text = std::to_string(whole) + "." + std::to_string(fraction);
            break;
        }
        return {text, kPrimary, true};
    }

    // The whole part is at least 1, so the smallest divisor is 1.0.
    Expression NonZeroRealConstant() {
        return {std::to_string(random_.Between(1, 99)) + "." + std::to_string(random_.Between(0, 9)),
                kPrimary, true};
    }

    std::string Words(int count) {
        std::string text;
        for (int index = 0; index < count; ++index) {
            text += (index > 0 ? " " : "") + random_.Pick(kWords);
        }
        return text;
    }

    // Zero words and no punctuation give an empty string, which is wanted as a case of its own.
    // Neither the words nor the punctuation hold a quote, so the text cannot end its string early
    // with either kind.
    Expression StringConstant() {
        std::string text = Words(random_.Between(0, 3));
        if (random_.Chance(30)) {
            // The size of the array includes the closing zero byte, hence the - 1; without it that
            // byte could get into the program.
            text += kSafePunctuation[random_.Below(sizeof kSafePunctuation - 1)];
        }
        const char quote = random_.Chance(80) ? '"' : '\'';
        return {quote + text + quote, kPrimary, true};
    }

    Expression Arithmetic(ValueType type, int depth) {
        return type == ValueType::Integer ? IntegerExpression(depth) : RealExpression(depth);
    }

    // Each result has integer type, so operands of other types come in only through calls such as
    // INT that give an integer. Depth 0 ends the recursion with a constant or a reference. A new
    // case must hand on `next` and not `depth`, or the recursion loses its bound.
    Expression IntegerExpression(int depth) {
        if (depth <= 0) {
            return random_.Chance(50) ? IntegerConstant() : Reference(ValueType::Integer);
        }
        const int next = depth - 1;
        switch (random_.Below(16)) {
        case 0:
        case 1:
            return IntegerConstant();
        case 2:
        case 3:
            return Reference(ValueType::Integer);
        case 4: {
            static const std::vector<std::string> ops = {"+", "-"};
            return Binary(IntegerExpression(next), random_.Pick(ops), IntegerExpression(next), kAdditive);
        }
        case 5:
            return Binary(IntegerExpression(next), "*", IntegerExpression(next), kTerm);
        case 6:
            return Binary(IntegerExpression(next), "/", NonZeroIntegerConstant(), kTerm);
        case 7:
            // The exponent is a constant from 0 to 3, so an integer power has neither a negative
            // nor a real exponent.
            return Power(IntegerExpression(next), {std::to_string(random_.Between(0, 3)), kPrimary, true});
        case 8:
            return Negated(IntegerExpression(next));
        case 9: {
            const Expression inner = IntegerExpression(next);
            // The parentheses are written even where no operator asks for them, so that
            // superfluous ones occur as well.
            return {"(" + inner.text + ")", kPrimary, inner.constant};
        }
        case 10: {
            const Expression argument = IntegerExpression(next);
            return Call("ABS", {argument}, argument.constant);
        }
        case 11: {
            const Expression argument =
                random_.Chance(70) ? RealExpression(next) : CharacterExpression(next);
            return Call("INT", {argument}, argument.constant);
        }
        case 12:
            return Nelem();
        case 13:
            return random_.Chance(50) ? Call("ZEL_WATER", {}, false)
                                      : Call("ZEL_COMPNO", {CharacterExpression(next)}, false);
        case 14:
            return random_.Chance(50)
                       ? Call("KVB_GETIVAL", {CharacterExpression(next)}, false)
                       : Call("KVB_ISCHILD", {CharacterExpression(next), CharacterExpression(next)}, false);
        default:
            return Reference(ValueType::Integer);
        }
    }

    // The counterpart of IntegerExpression for reals. Integers are not mixed into sums or
    // products; they come in through FLOAT, as an exponent, or inside calls and subscripts.
    Expression RealExpression(int depth) {
        if (depth <= 0) {
            return random_.Chance(50) ? RealConstant() : Reference(ValueType::Real);
        }
        const int next = depth - 1;
        switch (random_.Below(16)) {
        case 0:
        case 1:
            return RealConstant();
        case 2:
        case 3:
            return Reference(ValueType::Real);
        case 4: {
            static const std::vector<std::string> ops = {"+", "-"};
            return Binary(RealExpression(next), random_.Pick(ops), RealExpression(next), kAdditive);
        }
        case 5:
            return Binary(RealExpression(next), "*", RealExpression(next), kTerm);
        case 6:
            return Binary(RealExpression(next), "/", NonZeroRealConstant(), kTerm);
        case 7:
            // A real base takes an integer or a real exponent.
            return Power(RealExpression(next),
                         random_.Chance(50) ? Expression{std::to_string(random_.Between(0, 3)), kPrimary, true}
                                            : RealExpression(0));
        case 8:
            return Negated(RealExpression(next));
        case 9: {
            static const std::vector<std::string> functions = {
                "ABS", "SQRT", "EXP", "LOG", "SIN", "COS", "TAN", "ASIN", "ACOS", "ATAN", "SINH", "COSH", "TANH"};
            const Expression argument = RealExpression(next);
            return Call(random_.Pick(functions), {argument}, argument.constant);
        }
        case 10: {
            const Expression argument =
                random_.Chance(70) ? IntegerExpression(next) : CharacterExpression(next);
            return Call("FLOAT", {argument}, argument.constant);
        }
        case 11:
            return GetBasis();
        case 12:
            return Call("KVB_GETRVAL", {CharacterExpression(next)}, false);
        case 13: {
            const Expression inner = RealExpression(next);
            return {"(" + inner.text + ")", kPrimary, inner.constant};
        }
        default:
            return Reference(ValueType::Real);
        }
    }

    // The counterpart for text. Joining with // is the only operator, and CHAR is the way in for
    // numbers. PortFunction and ReactionId depend on what the procedure translates and fall back
    // to a plain character reference where it has no ports or no RXN_ID.
    Expression CharacterExpression(int depth) {
        if (depth <= 0) {
            return random_.Chance(50) ? StringConstant() : Reference(ValueType::Character);
        }
        const int next = depth - 1;
        switch (random_.Below(16)) {
        case 0:
        case 1:
            return StringConstant();
        case 2:
        case 3:
            return Reference(ValueType::Character);
        case 4:
        case 5:
            return Binary(CharacterExpression(next), "//", CharacterExpression(next), kTerm);
        case 6: {
            const Expression argument =
                random_.Chance(50) ? IntegerExpression(next) : RealExpression(next);
            return Call("CHAR", {argument}, argument.constant);
        }
        case 7:
            return LabelId();
        case 8:
            return GetBasisType();
        case 9:
            return PortFunction();
        case 10:
            return ReactionId();
        case 11:
            return random_.Chance(50) ? Call("ZEL_UOMSET", {}, false) : ValueListCall("ZEL_STYPE", next);
        case 12:
            return ValueListCall("USER", next);
        case 13: {
            std::vector<Expression> arguments;
            const int count = random_.Between(1, 3);
            for (int index = 0; index < count; ++index) {
                arguments.push_back(CharacterExpression(next));
            }
            return Call("OBJTYPE", arguments, false);
        }
        case 14:
            return Call("KVB_GETCHILD", {CharacterExpression(next), CharacterExpression(next)}, false);
        default: {
            const Expression inner = CharacterExpression(next);
            return {"(" + inner.text + ")", kPrimary, inner.constant};
        }
        }
    }

    // What message texts, names and substitutions take: a character value,
    // or a number that the compiler turns into one.
    Expression TextValue(int depth) {
        const int choice = random_.Between(0, 9);
        if (choice < 6) {
            return CharacterExpression(depth);
        }
        return choice < 8 ? IntegerExpression(depth) : RealExpression(depth);
    }

    // For functions that take a list of any length and of mixed types. The list may be empty, and
    // the result is not constant even when all its values are.
    Expression ValueListCall(const std::string &function, int depth) {
        std::vector<Expression> arguments;
        const int count = random_.Between(0, 3);
        for (int index = 0; index < count; ++index) {
            switch (random_.Below(3)) {
            case 0:
                arguments.push_back(IntegerExpression(depth));
                break;
            case 1:
                arguments.push_back(RealExpression(depth));
                break;
            default:
                arguments.push_back(CharacterExpression(depth));
                break;
            }
        }
        return Call(function, arguments, false);
    }

    // An optional last argument with its comma, or nothing, so that callers can append it without
    // a test.
    std::string OptionalIndex() {
        return random_.Chance(40) ? ", " + PlainInteger() : "";
    }

    // NELEM counts an array named without subscripts, qualified or not.
    Expression Nelem() {
        std::vector<Reachable> arrays = Candidates(
            [](const Reachable &each) { return each.dimensions > 0; }, random_.Chance(40), random_.Chance(40));
        // When neither qualified variables nor ports were allowed and no local is an array, only
        // the procedure's own record is left. It must therefore have a variable with dimensions,
        // or there is nothing to pick. LabelId needs the same.
        const Reachable &array = random_.Pick(arrays);
        return {Kw("NELEM") + "(" + ReferenceText(array, false) + OptionalIndex() + ")", kPrimary, false};
    }

    Expression LabelId() {
        std::vector<Reachable> arrays = Candidates(
            [](const Reachable &each) { return each.dimensions > 0 && !each.port; }, random_.Chance(40),
            false);
        return {Kw("LABEL_ID") + "(" + ReferenceText(random_.Pick(arrays)) + OptionalIndex() + ")",
                kPrimary, false};
    }

    // Takes any real, a local included, so the list is not empty. The second argument is limited
    // to a plain integer.
    Expression GetBasis() {
        std::vector<Reachable> reals = Candidates(
            [](const Reachable &each) { return each.type == ValueType::Real; }, random_.Chance(40), false);
        return {Kw("GETBASIS") + "(" + ReferenceText(random_.Pick(reals)) + ", " + PlainInteger() + ")",
                kPrimary, false};
    }

    // GETBASISTYPE takes only a real variable of the data manager.
    Expression GetBasisType() {
        // With qualified names left out, the candidates are just the reals of the procedure's own
        // record, so each record that a header can choose needs at least one.
        std::vector<Reachable> reals = Candidates(
            [](const Reachable &each) { return each.type == ValueType::Real && each.elvor; },
            random_.Chance(40), false);
        return {Kw("GETBASISTYPE") + "(" + ReferenceText(random_.Pick(reals)) + ")", kPrimary, false};
    }

    Expression PortFunction() {
        if (ports_.empty()) {
            return Reference(ValueType::Character);
        }
        static const std::vector<std::string> functions = {"STREAMID", "GETCONBLK", "GETCONTYPE"};
        // Copied and not held by reference, because the list it is picked from lives only until
        // the end of this statement.
        const Reachable port = random_.Pick(PortReachables());
        return {Kw(random_.Pick(functions)) + "(" + ReferenceText(port) + ")", kPrimary, false};
    }

    // ZEL_RXNID takes an element of the procedure record's RXN_ID.
    Expression ReactionId() {
        for (const RecordVariable &variable : *procedureVariables_) {
            if (variable.name == "RXN_ID") {
                return {Kw("ZEL_RXNID") + "(@" + Cased(variable.name) +
                            Subscripts(variable.dimensions, false) + ")",
                        kPrimary, false};
            }
        }
        return Reference(ValueType::Character);
    }

    // An expression of `type` that holds a variable or a call, so that a
    // comparison with it is no logical constant.
    Expression Varying(ValueType type, int depth) {
        // Three tries for a varied expression, then a plain reference, which is marked as not
        // constant. The promise to the caller holds however the draws fall, and the loop has a
        // fixed end.
        for (int attempt = 0; attempt < 3; ++attempt) {
            Expression expression = type == ValueType::Character ? CharacterExpression(depth)
                                                                 : Arithmetic(type, depth);
            if (!expression.constant) {
                return expression;
            }
        }
        return Reference(type);
    }

    // ---- conditions -----------------------------------------------------

    std::string Comparison(bool ordered) {
        // Some operators have more than one spelling: "<=" may also be "=<" or be split as "< =".
        // `ordered` chooses between the two groups, and a comparison of reals must ask for the
        // ordered one.
        if (ordered) {
            static const std::vector<std::string> ops = {"<", ">", "<=", ">=", "=<", "=>", "< =", "> ="};
            return random_.Pick(ops);
        }
        static const std::vector<std::string> ops = {"==", "<>", "= =", "< >"};
        return random_.Pick(ops);
    }

    // Gives one comparison, DEFINED test, negation or condition in parentheses. One side of each
    // comparison comes from Varying, so that it cannot be refused as constant. At depth 0 the two
    // nested forms draw again instead, and `next` is held at 0 so that the depth does not become
    // negative.
    Expression Relation(int depth) {
        const int next = std::max(depth - 1, 0);
        switch (random_.Below(9)) {
        case 0:
        case 1: {
            static const std::vector<std::string> ops = {"==", "<>", "<", ">", "<=", ">="};
            const std::string op = random_.Chance(80) ? random_.Pick(ops) : Comparison(random_.Chance(50));
            return Compared(Varying(ValueType::Integer, next), op, IntegerExpression(next));
        }
        case 2:
        case 3:
            // Reals are ordered but never compared for equality.
            return Compared(Varying(ValueType::Real, next), Comparison(true), RealExpression(next));
        case 4:
            return Compared(Varying(ValueType::Character, next), Comparison(false), CharacterExpression(next));
        case 5: {
            std::vector<Reachable> found = Candidates(
                [](const Reachable &each) { return !each.port; }, random_.Chance(40), false);
            return {Kw("DEFINED") + "(" + ReferenceText(random_.Pick(found)) + ")", kRelation, false};
        }
        case 6:
            if (depth > 0) {
                const Expression inner = Condition(next);
                return {Kw("NOT") + " (" + inner.text + ")", kRelation, false};
            }
            return Relation(0);
        case 7:
            if (depth > 0) {
                const Expression inner = Condition(next);
                return {"(" + inner.text + ")", kRelation, false};
            }
            return Relation(0);
        default: {
            // The comparison the other way round: the varying side second.
            return Compared(IntegerExpression(next), Comparison(random_.Chance(50)),
                            Varying(ValueType::Integer, next));
        }
        }
    }

    // Every arithmetic level is at least kAdditive, so the operands go in without added
    // parentheses: a comparison binds looser than any arithmetic operator.
    Expression Compared(const Expression &left, const std::string &op, const Expression &right) {
        return {Wrapped(left, kAdditive).text + " " + op + " " + Wrapped(right, kAdditive).text, kRelation,
                false};
    }

    Expression LogicallyJoined(const Expression &left, const std::string &op, const Expression &right,
                               int level) {
        // As in Binary, the right side must be one level tighter. Joining "a OR b" (level 1) on
        // the left by AND (level 2) gives "(a OR b) AND c", and an OR on the right of an OR keeps
        // its parentheses, but "a AND b OR c" needs none.
        const int rightLevel = level + 1;
        const auto wrap = [](const Expression &operand, int needed) {
            return operand.level >= needed ? operand.text : "(" + operand.text + ")";
        };
        return {wrap(left, level) + " " + Kw(op) + OperatorSpace() + wrap(right, rightLevel), level, false};
    }

    // Without a depth left, or by chance, this is a single Relation; otherwise two smaller
    // conditions are joined. XOR and XNOR share the loosest level, so one of them on the right of
    // the other gets parentheses.
    Expression Condition(int depth) {
        if (depth <= 0 || random_.Chance(45)) {
            return Relation(depth);
        }
        const int next = depth - 1;
        switch (random_.Below(4)) {
        case 0:
            return LogicallyJoined(Condition(next), "AND", Condition(next), kAndLevel);
        case 1:
            return LogicallyJoined(Condition(next), "OR", Condition(next), kOrLevel);
        case 2:
            return LogicallyJoined(Condition(next), "XOR", Condition(next), kXorLevel);
        default:
            return LogicallyJoined(Condition(next), "XNOR", Condition(next), kXorLevel);
        }
    }

    // ---- statements -----------------------------------------------------

    void Statement(int depth) {
        // Top statements have depth 0 and each body adds 1. Statements at depths 0, 1 and 2 may
        // open a body, so the innermost ones stand at depth 3 and are simple.
        const bool canNest = depth < kMostStatementDepth;
        // A `break` leaves only the switch and draws again, for a kind that is not allowed here or
        // after a comment. The loop ends because an assignment is possible in every state. One
        // call therefore writes one statement, and no body is left with comments only.
        for (;;) {
            switch (random_.Below(20)) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
                Assignment();
                return;
            case 5:
            case 6:
                if (canNest) {
                    IfStatement(depth);
                    return;
                }
                break;
            case 7:
                // While fewer loops are active than there are loop variables, one is free, which
                // ForStatement needs for its pick.
                if (canNest && activeLoops_.size() < loopVariables_.size()) {
                    ForStatement(depth);
                    return;
                }
                break;
            case 8:
                if (canNest) {
                    WithinStatement(depth);
                    return;
                }
                break;
            case 9:
                if (canNest && !insideController_) {
                    ControllerBlock(depth);
                    return;
                }
                break;
            case 10:
            case 11:
                MessageStatement();
                if (random_.Chance(50)) {
                    TextBlock();
                }
                return;
            case 12:
                // TextBlock does not mark a start itself, since after a message it belongs to that
                // message. Standing alone it is a statement, so the mark is made here.
                MarkStatementStart();
                TextBlock();
                return;
            case 13:
                MacroStatement();
                return;
            case 14:
                ValueStatement();
                return;
            case 15:
                ParameterStatement();
                return;
            case 16:
                OpenStatement();
                return;
            case 17:
                if (!encrypting_) {
                    EncryptSection();
                    return;
                }
                break;
            case 18:
                // A comment is no statement: one follows it.
                Comment();
                break;
            default:
                // Declarations in a body appear only at the top level. The new name enters locals_
                // at once, so the statements after it can use it and those before it could not.
                if (depth == 0 && random_.Chance(30)) {
                    MarkStatementStart();
                    DeclarationLine(static_cast<ValueType>(random_.Below(3)), 1);
                    return;
                }
                Assignment();
                return;
            }
        }
    }

    // Writes the inside of a block, one step further in. `depth` is that of the statement that
    // opens the block; the caller writes the opening and closing lines. The count starts at 1, so
    // a body is not empty.
    void Body(int depth) {
        ++indent_;
        const int count = random_.Between(1, kMostNestedStatements);
        for (int index = 0; index < count; ++index) {
            Statement(depth + 1);
        }
        --indent_;
    }

    void Comment() {
        Line("# " + Words(random_.Between(1, 6)));
    }

    // Gives the optional words before a target, each ending in a space so that the target can
    // follow directly. An empty result, the most frequent case, leaves a bare assignment.
    std::string AssignmentHead(std::string &tag) {
        switch (random_.Below(12)) {
        case 0:
            return Kw(random_.Chance(80) ? "SET" : "SETS") + " ";
        case 1:
            return Kw("PRESET") + " ";
        case 2:
            return Kw(random_.Chance(80) ? "INITIAL" : "INITIALS") + " ";
        case 3:
            tag = Wrapped(TextValue(1), kAdditive).text;
            return Kw("SET") + " " + Kw("MANIPULABLE") + " " + tag + " ";
        case 4:
            tag = Wrapped(TextValue(1), kAdditive).text;
            return Kw("PRESET") + " " + Kw("MEASURABLE") + " " + tag + " ";
        case 5:
            tag = Wrapped(TextValue(1), kAdditive).text;
            return Kw("INITIAL") + " " + Kw("MEASURABLE") + " " + tag + " ";
        default:
            return "";
        }
    }

    void Assignment() {
        // Marked before anything is built. The builders append no text, so the offset is still the
        // start of the line when it is written at the end.
        MarkStatementStart();
        std::string tag;
        const std::string head = AssignmentHead(tag);
        std::string target;
        ValueType type;
        if (!computedNames_.empty() && random_.Chance(10)) {
            target = random_.Pick(computedNames_);
            type = ValueType::Real;
        } else {
            std::vector<Reachable> found =
                Candidates([](const Reachable &each) { return each.assignable; }, false, false);
            // The list is not empty: a real or character scalar was declared and is not the
            // variable of a loop. A local is written in its target form, which for a split name
            // differs from the form of an operand.
            const Reachable &chosen = random_.Pick(found);
            const Local *local = FindLocal(chosen.name);
            target = local != nullptr ? Written(local->target, local->quoted) : Cased(chosen.name);
            target += Subscripts(chosen.dimensions, false);
            type = chosen.type;
        }
        // Integers and reals convert on assignment; characters do not.
        ValueType valueType = type;
        // Only numbers change over, in either direction, to exercise the conversion.
        if (type != ValueType::Character && random_.Chance(25)) {
            valueType = type == ValueType::Integer ? ValueType::Real : ValueType::Integer;
        }
        // Switched on after the head and the target are finished, so a line can go on only in the
        // value on the right side. It must be off again before other statements build text that
        // has to stay on one line.
        lineBreaksAllowed_ = true;
        const Expression value = valueType == ValueType::Character
                                     ? CharacterExpression(random_.Between(0, kMostExpressionDepth))
                                     : Arithmetic(valueType, random_.Between(0, kMostExpressionDepth));
        lineBreaksAllowed_ = false;
        Line(head + target + " = " + value.text);
    }

    // The one place where IF, ELSEIF and ELSE IF get their condition, with line breaks allowed
    // only while it is built. Depth 0 gives a single relation.
    std::string ConditionText() {
        lineBreaksAllowed_ = true;
        const std::string text = Condition(random_.Between(0, 2)).text;
        lineBreaksAllowed_ = false;
        return text;
    }

    // Every ELSEIF and the ELSE belong to the same IF and share one ENDIF. Body gets the depth of
    // the IF itself, so all branches nest equally deep.
    void IfStatement(int depth) {
        MarkStatementStart();
        Line(Kw("IF") + " " + ConditionText() + " " + Kw("THEN"));
        Body(depth);
        const int elseIfs = random_.Chance(30) ? random_.Between(1, 2) : 0;
        for (int index = 0; index < elseIfs; ++index) {
            Line(Kw("ELSEIF") + " " + ConditionText() + " " + Kw("THEN"));
            Body(depth);
        }
        if (random_.Chance(40)) {
            // The inner IF takes up a level of its own, so its body is opened with depth + 1. From
            // depth 1 its statements stand at depth 3, the limit; from depth 2 they would stand at
            // 4, hence the test.
            if (depth + 1 < kMostStatementDepth && random_.Chance(20)) {
                // ELSE IF opens an IF of its own, with its own ENDIF.
                Line(Kw("ELSE") + " " + Kw("IF") + " " + ConditionText() + " " + Kw("THEN"));
                Body(depth + 1);
                Line(Kw("ENDIF"));
            } else {
                Line(Kw("ELSE"));
                Body(depth);
            }
        }
        Line(Kw("ENDIF"));
    }

    // Picks a variable that no enclosing loop uses, which Statement has made sure of. The limits
    // are written with line breaks switched off, so the whole FOR head stays on one line.
    void ForStatement(int depth) {
        MarkStatementStart();
        std::vector<std::string> free;
        for (const std::string &name : loopVariables_) {
            if (std::find(activeLoops_.begin(), activeLoops_.end(), name) == activeLoops_.end()) {
                free.push_back(name);
            }
        }
        const std::string variable = random_.Pick(free);
        std::string line = Kw("FOR") + " " + Cased(variable) + " = " + IntegerExpression(1).text;
        line += (random_.Chance(75) ? " " + Kw("TO") + " " : ", ") + IntegerExpression(1).text;
        switch (random_.Below(5)) {
        case 0:
            line += " " + Kw("BY") + " " + std::to_string(random_.Between(1, 3));
            break;
        case 1:
            line += " " + Kw("STEP") + " " + IntegerExpression(0).text;
            break;
        case 2:
            line += ", " + std::to_string(random_.Between(1, 3));
            break;
        default:
            break;
        }
        Line(line);
        // Entered after the head and removed after the body, so that exactly the statements inside
        // see it as active: they do not assign to it, and an inner loop picks another. As loops
        // close in the reverse order of opening, the last entry is the right one to remove.
        activeLoops_.push_back(variable);
        Body(depth);
        activeLoops_.pop_back();
        Line(Kw("ENDFOR"));
    }

    // A composite name as WITHIN and MACRO take it: identifiers and
    // substituted parts, on a line that the scanner ends itself.
    std::string CompositeName() {
        // One or two parts, side by side or with a space between, such as PATH12UNIT3 or UNIT3
        // &I5&. Line breaks are switched off here, and depth 0 keeps a substituted part to a
        // constant or a reference.
        std::string text;
        const int parts = random_.Between(1, 2);
        for (int index = 0; index < parts; ++index) {
            if (index > 0) {
                text += random_.Chance(50) ? " " : "";
            }
            if (random_.Chance(35)) {
                text += "&";
                text += TextValue(0).text;
                text += "&";
            } else {
                text += FreshName({"PATH", "SECTION", "UNIT", "MACRO_"});
            }
        }
        return random_.Chance(25) ? "(" + text + ")" : text;
    }

    void WithinStatement(int depth) {
        MarkStatementStart();
        // Built even when a port replaces it below, so the names it took stay reserved. A port can
        // stand here only as a substitution between ampersands.
        std::string path = CompositeName();
        if (!ports_.empty() && random_.Chance(40)) {
            path = "&" + ReferenceText(random_.Pick(PortReachables())) + "&";
        }
        Line(Kw("WITHIN") + " " + path + (random_.Chance(15) ? "   # " + Words(2) : ""));
        Body(depth);
        Line(Kw("ENDWITHIN"));
    }

    // Controller blocks do not nest: the flag stops Statement from opening another at any depth
    // inside. A plain false afterwards is therefore right, as there is no outer block to go back
    // to.
    void ControllerBlock(int depth) {
        MarkStatementStart();
        Line(Kw("BEGIN") + " " + Kw("CONTROLLER"));
        insideController_ = true;
        Body(depth);
        insideController_ = false;
        Line(Kw("END") + " " + Kw("CONTROLLER"));
    }

    // Writes the level and its text only; a bracketed text after it is up to the caller. The value
    // may go on on the next line, so breaks are allowed while it is built.
    void MessageStatement() {
        MarkStatementStart();
        static const std::vector<std::string> levels = {"INFORMATION", "WARNING", "ERROR", "FATAL"};
        lineBreaksAllowed_ = true;
        const std::string text = TextValue(random_.Between(0, 2)).text;
        lineBreaksAllowed_ = false;
        Line(Kw(random_.Pick(levels)) + " " + text);
    }

    std::string TextRun(std::size_t room) {
        std::string run;
        // Draws the wanted length, 1 to 60 for a room of 60. `room` must be at least 1, or there
        // is no range to draw from.
        const std::size_t wanted = 1 + random_.Below(std::min(room, kLongestTextRun));
        while (run.size() < wanted) {
            if (random_.Chance(15)) {
                run += kSafePunctuation[random_.Below(sizeof kSafePunctuation - 1)];
            } else if (random_.Chance(10)) {
                run += std::to_string(random_.Between(0, 999));
            } else {
                run += random_.Pick(kWords);
            }
            // The space after each piece keeps two punctuation marks from standing directly
            // together.
            run += " ";
        }
        // The last piece can go past the limit: at 59 characters, "temperature" and its space give
        // 71, cut here to 60. A word may therefore end in the middle.
        run.resize(std::min(run.size(), room));
        return run;
    }

    // Bracketed text: runs of text, substitutions and line ends. Runs stay
    // within the 80 characters that the compiler takes, counting the
    // indentation of continued lines.
    void TextBlock() {
        std::string block = "[";
        const int lines = random_.Between(1, 3);
        for (int line = 0; line < lines; ++line) {
            // Continued lines get their indentation inside the text, one column past the bracket.
            // It counts towards the run: at the deepest indentation of 3 it is 10 characters, and
            // with 60 more the run has 70. Nesting seven deep would give 22 + 60 = 82, more than
            // the 80 allowed, so the depth and the length of a run must be changed together.
            std::string run = line == 0 ? "" : std::string(static_cast<std::size_t>(indent_ * 3 + 1), ' ');
            if (line > 0) {
                block += "\n";
            }
            // Two runs side by side would be one token: a substitution
            // always stands between them.
            const int pieces = random_.Between(1, 4);
            // Starts anew on each line, since the line end already parts the last run of one line
            // from the first of the next.
            bool lastWasRun = false;
            for (int piece = 0; piece < pieces; ++piece) {
                if (lastWasRun || random_.Chance(40)) {
                    block += run + "&" + TextValue(random_.Between(0, 1)).text + "&";
                    lastWasRun = false;
                } else {
                    block += run + TextRun(kLongestTextRun);
                    lastWasRun = true;
                }
                // The indentation belongs to the first piece of a line only.
                run.clear();
            }
            block += run;
        }
        Line(block + "]");
    }

    void MacroStatement() {
        MarkStatementStart();
        Line(Kw("MACRO") + " " + CompositeName());
    }

    void ValueStatement() {
        MarkStatementStart();
        switch (random_.Below(4)) {
        case 0:
            Line(Kw("NAME") + " " + TextValue(1).text);
            return;
        case 1:
            Line(Kw("MODEL") + " " + TextValue(1).text);
            return;
        case 2:
            Line(Kw("MEASURE") + " " + TextValue(1).text + Via());
            return;
        default:
            Line(Kw("MANIPULATE") + " " + TextValue(1).text + Via());
            return;
        }
    }

    // Gives the VIA part with its leading space, or nothing. Only MEASURE and MANIPULATE take it.
    std::string Via() {
        return random_.Chance(50) ? " " + Kw("VIA") + " " + TextValue(1).text : "";
    }

    // PARAMETER names scalars only.
    void ParameterStatement() {
        MarkStatementStart();
        // Leaves locals and the predefined names, never '@' variables. The list is not empty
        // because scalars have been declared. One name may be drawn more than once.
        std::vector<Reachable> scalars = Candidates(
            [](const Reachable &each) { return each.dimensions == 0 && !each.elvor; }, false, false);
        std::string line = Kw(random_.Chance(80) ? "PARAMETER" : "PARAMETERS") + " ";
        const int count = random_.Between(1, 3);
        for (int index = 0; index < count; ++index) {
            line += (index > 0 ? ", " : "") + ReferenceText(random_.Pick(scalars));
        }
        Line(line);
    }

    // One to three values to open, then ON with a character scalar. The last is taken from the
    // locals directly, so it is a plain variable without subscripts and not an expression.
    void OpenStatement() {
        MarkStatementStart();
        std::string line = Kw("OPEN") + " ";
        const int count = random_.Between(1, 3);
        for (int index = 0; index < count; ++index) {
            line += index > 0 ? ", " : "";
            line += TextValue(1).text;
        }
        Line(line + " " + Kw("ON") + " " + LocalOfType(ValueType::Character));
    }

    // Writes a section that is closed by NORMAL in the same body it was opened in. encrypting_
    // must be set before the contents are drawn, so that no second ENCRYPT starts inside.
    void EncryptSection() {
        MarkStatementStart();
        Line(Kw("ENCRYPT"));
        encrypting_ = true;
        const int count = random_.Between(1, 3);
        for (int index = 0; index < count; ++index) {
            if (random_.Chance(60)) {
                MessageStatement();
                TextBlock();
            } else {
                // Passing the greatest depth leaves only simple statements: no block that opens a
                // body can begin here, and no declaration, as that needs depth 0.
                Statement(kMostStatementDepth);
            }
        }
        encrypting_ = false;
        Line(Kw("NORMAL"));
    }

    RandomSource random_;
    const Catalogue &catalogue_;
    GeneratedSource source_;
    int indent_ = 0;
    // Points to the variables of the catalogue entry named in the header. It is null between the
    // start of Procedure and Header, and the readers do not test it, so nothing that chooses
    // operands or bounds may run in that time.
    const std::vector<RecordVariable> *procedureVariables_ = nullptr;
    std::vector<Port> ports_;
    std::vector<std::pair<std::string, ValueType>> predefined_;
    std::vector<Local> locals_;
    std::vector<Qualifier> qualifiers_;
    std::vector<std::string> loopVariables_;
    std::vector<std::string> activeLoops_;
    // Plain names as FreshName drew them, without the added signs, padding or cut of NewLocal.
    std::vector<std::string> usedNames_;
    std::vector<std::string> computedNames_;
    bool encrypting_ = false;
    bool insideController_ = false;
    bool bodyStarted_ = false;
    // On only while a value or condition is being built that may go on on the next line. Each
    // method that switches it on switches it off before it returns.
    bool lineBreaksAllowed_ = false;
};

} // namespace

// Uses a new writer for each call, so nothing carries over from one program to the next. A
// `procedureCount` of 0 or less leaves the number to the seed.
GeneratedSource GenerateProgram(std::uint64_t seed, int procedureCount, const Catalogue &catalogue) {
    return ProgramWriter(seed, catalogue).Write(seed, procedureCount);
}

} // namespace zelgen
