#include "scanner/keyword_table.h"

#include "scanner/name_case.h"
#include "scanner/token_codes.h"

#include <cstring>

namespace zel {

const KeywordEntry keywordTable[] = {
    {"ABS", token::ABS},
    {"ACOS", token::ACOS},
    {"KVB_GETCHILD", token::KVB_GETCHILD},
    {"KVB_ISCHILD", token::KVB_ISCHILD},
    {"KVB_GETIVAL", token::KVB_GETIVAL},
    {"KVB_GETRVAL", token::KVB_GETRVAL},
    {"KVB_GETCVAL", token::KVB_GETCVAL},
    {"KVB_NELEM", token::KVB_NELEM},
    {"AND", token::AND},
    {"ASIN", token::ASIN},
    {"ATAN", token::ATAN},
    {"ZEL_COMPNO", token::ZEL_COMPNO},
    {"ZEL_RXNID", token::ZEL_RXNID},
    {"ZEL_STYPE", token::ZEL_STYPE},
    {"ZEL_UOMSET", token::ZEL_UOMSET},
    {"ZEL_WATER", token::ZEL_WATER},
    {"BEGIN", token::BEGIN},
    {"BY", token::BY},
    {"CHAR", token::CHAR},
    {"CHARACTERS", token::CHARACTERS},
    {"CHARACTER", token::CHARACTER},
    {"CONNECTIONSTREAM", token::CONNECTIONSTREAM},
    {"CONTROLLER", token::CONTROLLER},
    {"COS", token::COS},
    {"COSH", token::COSH},
    {"DBLE", token::DBLE},
    {"DEFINED", token::DEFINED},
    {"DO", token::DO},
    {"DOUBLE", token::DOUBLE},
    {"ELSE", token::ELSE},
    {"ELSEIF", token::ELSEIF},
    {"ENCRYPT", token::ENCRYPT},
    {"END", token::END},
    {"ENDIF", token::ENDIF},
    {"ENDFOR", token::ENDFOR},
    {"ENDWITHIN", token::ENDWITHIN},
    {"ERROR", token::ERROR},
    {"EXP", token::EXP},
    {"FATAL", token::FATAL},
    {"FEEDSTREAM", token::FEEDSTREAM},
    {"FLOAT", token::FLOAT},
    {"FOR", token::FOR},
    {"GETBASIS", token::GETBASIS},
    {"GETBASISTYPE", token::GETBASISTYPE},
    {"GETCONBLK", token::GETCONBLK},
    {"GETCONTYPE", token::GETCONTYPE},
    {"IF", token::IF},
    {"INFORMATION", token::INFORMATION},
    {"INITIAL", token::INITIAL},
    {"INITIALS", token::INITIAL},
    {"INT", token::INT},
    {"INTEGER", token::INTEGER},
    {"LABEL_ID", token::LABEL_ID},
    {"LOG", token::LOG},
    {"LOGICAL", token::LOGICAL},
    {"MACRO", token::MACRO},
    {"MANIPULABLE", token::MANIPULABLE},
    {"MANIPULATE", token::MANIPULATE},
    {"MEASURABLE", token::MEASURABLE},
    {"MEASURE", token::MEASURE},
    {"MODEL", token::MODEL},
    {"NAME", token::NAME},
    {"NELEM", token::NELEM},
    {"NOR", token::NOR},
    {"NORMAL", token::NORMAL},
    {"NOT", token::NOT},
    {"OBJTYPE", token::OBJTYPE},
    {"OPEN", token::OPEN},
    {"ON", token::ON},
    {"OR", token::OR},
    {"PARAMETER", token::PARAMETER},
    {"PARAMETERS", token::PARAMETER},
    {"PRESET", token::PRESET},
    {"PRODUCTSTREAM", token::PRODUCTSTREAM},
    {"QUALIFIER", token::QUALIFIER},
    {"REACTIONS", token::REACTIONS},
    {"REAL", token::REAL},
    {"SET", token::SET},
    {"SETS", token::SET},
    {"SIN", token::SIN},
    {"SINH", token::SINH},
    {"STEP", token::STEP},
    {"STREAMID", token::STREAMID},
    {"SQRT", token::SQRT},
    {"TAN", token::TAN},
    {"TANH", token::TANH},
    {"THEN", token::THEN},
    {"TO", token::TO},
    {"TRANSLATE", token::TRANSLATE},
    {"USER", token::USER},
    {"VIA", token::VIA},
    {"WARNING", token::WARNING},
    {"WITHIN", token::WITHIN},
    {"XNOR", token::XNOR},
    {"XOR", token::XOR},
    {nullptr, 0},
};

// A linear search over whole strings: no two keyword texts are equal, so the
// first match is the only one.
std::int32_t LookupKeyword(char *text) {
    UpperCaseInPlace(text);
    for (const KeywordEntry *entry = keywordTable; entry->text != nullptr; ++entry) {
        if (std::strcmp(entry->text, text) == 0) {
            return entry->code;
        }
    }
    return 0;
}

} // namespace zel
