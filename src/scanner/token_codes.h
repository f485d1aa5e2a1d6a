// The token codes that the scanner returns and the parser reads, and the value
// that travels with each token. The codes are part of the log (keywords are
// traced with their code), so every number is fixed.
#pragma once

#include <cstdint>

namespace zel {

// The value of the token returned last. Keywords carry their own code,
// INTVAL an integer, RELVAL a double, CHRVAL, IDENTIFIER and TEXT a text that
// the scanner allocated for it and that stays valid for the whole run. Single
// characters, NEWLINE and end of input leave the previous value in place.
union TokenValue {
    std::int32_t integer;
    double real;
    char *text;
};
static_assert(sizeof(TokenValue) == 8, "a token value is one 8-byte word");

extern TokenValue tokenValue;

namespace token {

// A single-character token's code is the character's code; these are the
// codes above the character range.
enum Code : std::int32_t {
    END_OF_INPUT = 0,
    INTVAL = 258,
    RELVAL = 259,
    CHRVAL = 260,
    IDENTIFIER = 261,
    TEXT = 262,
    NEWLINE = 263,
    RESERVED_264 = 264, // known to the parser, never produced
    ABS = 265,
    ACOS = 266,
    KVB_GETCHILD = 267,
    KVB_ISCHILD = 268,
    KVB_GETIVAL = 269,
    KVB_GETRVAL = 270,
    KVB_GETCVAL = 271,
    KVB_NELEM = 272,
    AND = 273,
    ASIN = 274,
    ATAN = 275,
    ZEL_COMPNO = 276,
    ZEL_RXNID = 277,
    ZEL_STYPE = 278,
    ZEL_UOMSET = 279,
    ZEL_WATER = 280,
    BEGIN = 281,
    BY = 282,
    CHAR = 283,
    CHARACTERS = 284,
    CHARACTER = 285,
    CONNECTIONSTREAM = 286,
    CONTROLLER = 287,
    COS = 288,
    COSH = 289,
    DBLE = 290,
    DEFINED = 291,
    DO = 292,
    DOUBLE = 293,
    ELSE = 294,
    ELSEIF = 295,
    ENCRYPT = 296,
    END = 297,
    ENDIF = 298,
    ENDFOR = 299,
    ENDWITHIN = 300,
    ERROR = 301,
    EXP = 302,
    FATAL = 303,
    FEEDSTREAM = 304,
    FLOAT = 305,
    FOR = 306,
    GETBASIS = 307,
    GETBASISTYPE = 308,
    GETCONBLK = 309,
    GETCONTYPE = 310,
    IF = 311,
    INFORMATION = 312,
    INITIAL = 313,
    INT = 314,
    INTEGER = 315,
    LABEL_ID = 316,
    LOG = 317,
    LOGICAL = 318,
    MACRO = 319,
    MANIPULABLE = 320,
    MANIPULATE = 321,
    MEASURABLE = 322,
    MEASURE = 323,
    MODEL = 324,
    NAME = 325,
    NELEM = 326,
    NOR = 327,
    NORMAL = 328,
    NOT = 329,
    OBJTYPE = 330,
    OPEN = 331,
    ON = 332,
    OR = 333,
    PARAMETER = 334,
    PRESET = 335,
    PRODUCTSTREAM = 336,
    QUALIFIER = 337,
    REACTIONS = 338,
    REAL = 339,
    SET = 340,
    RESERVED_341 = 341, // declared, no keyword has it
    RESERVED_342 = 342, // declared, no keyword has it
    SIN = 343,
    SINH = 344,
    STEP = 345,
    STREAMID = 346,
    SQRT = 347,
    TAN = 348,
    TANH = 349,
    THEN = 350,
    TO = 351,
    TRANSLATE = 352,
    USER = 353,
    VIA = 354,
    WARNING = 355,
    WITHIN = 356,
    XNOR = 357,
    XOR = 358,
};

constexpr std::int32_t kFirstKeywordCode = ABS;
constexpr std::int32_t kLastKeywordCode = XOR;

} // namespace token
} // namespace zel
