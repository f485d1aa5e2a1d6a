/* The grammar of the ZEL language and the points at which parsing calls the
 * code generator.
 *
 * The rules are written in the order of their numbers, one alternative per
 * number, so that the parser generator's rule numbers are the language's
 * rule numbers (its rule 0 is the accepting rule). A nonterminal's
 * alternatives are therefore sometimes split across the file. Each
 * alternative carries its number in a comment.
 *
 * Nonterminals carry no value. A rule whose right side is a single
 * value-bearing token copies that value into an action slot before its
 * actions; every other action only passes its number to the dispatcher.
 * Operator precedence lives entirely in the structure of the expression
 * rules, so there are no precedence declarations, and the grammar has no
 * conflict at all.
 *
 * Mid-rule actions are written as named empty nonterminals (the *_start,
 * *_end, *_test and *_dot markers) so that every rule, marker or not, has
 * a fixed number.
 */

%require "3.8"
%expect 0
%define api.token.prefix {GRAMMAR_}
%define api.value.type {zel::ParserValue}
%token-table

%code requires {
#include "parser/parser_value.h"
}

%code {
#include "parser/construct_span.h"
#include "parser/grammar_facts.h"
#include "parser/reduction_steps.h"
#include "session/diagnostic_records.h"
#include "session/diagnostics.h"

#include <cstring>
#include <string>
#include <utility>

/* The parser's stacks of states and values start with room for 200
 * entries, on the parser's own frame, which every ordinary procedure fits
 * without an allocation; a deeper nesting doubles them, up to 10000 entries,
 * which bounds what a runaway nesting may take. Beyond that the parse ends
 * with "parser stack overflow". These are the depths the compiler has always
 * had. */
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

/* A syntax error is reported with the constructs still open on the parser's
 * stack; the states and values of the stack are the generated parser's own,
 * which only a call from inside it can reach. */
template <typename State>
void ReportSyntaxErrorOnStack(const char *message, const State *bottom, const State *top,
                              const zel::ParserValue *values);
#define yyerror(message) ReportSyntaxErrorOnStack(message, yyss, yyssp, yyvs)

namespace {
/* The value of the reduction under way, the parser's own, which the
 * reporters read through ReducedSpan; null outside a parse. Its start is its
 * first symbol's, and an empty rule whose actions may report sets it with
 * StartEmptyConstruct. */
zel::ParserValue *reducedValue = nullptr;
} // namespace
}

/* Value tokens and the line end. */
%token INTVAL 258
%token RELVAL 259
%token CHRVAL 260
%token IDENTIFIER 261
%token TEXT 262
%token NEWLINE 263

/* Reserved: known to the parser, used in no rule, never produced. */
%token RESERVED_264 264

/* Keywords. SETS, INITIALS and PARAMETERS are scanned as SET, INITIAL and
 * PARAMETER. CHARACTERS, DO, DOUBLE, LOGICAL and NOR are used in no rule. */
%token ABS 265
%token ACOS 266
%token KVB_GETCHILD 267
%token KVB_ISCHILD 268
%token KVB_GETIVAL 269
%token KVB_GETRVAL 270
%token KVB_GETCVAL 271
%token KVB_NELEM 272
%token AND 273
%token ASIN 274
%token ATAN 275
%token ZEL_COMPNO 276
%token ZEL_RXNID 277
%token ZEL_STYPE 278
%token ZEL_UOMSET 279
%token ZEL_WATER 280
%token BEGIN 281
%token BY 282
%token CHAR 283
%token CHARACTERS 284
%token CHARACTER 285
%token CONNECTIONSTREAM 286
%token CONTROLLER 287
%token COS 288
%token COSH 289
%token DBLE 290
%token DEFINED 291
%token DO 292
%token DOUBLE 293
%token ELSE 294
%token ELSEIF 295
%token ENCRYPT 296
%token END 297
%token ENDIF 298
%token ENDFOR 299
%token ENDWITHIN 300
%token ERROR 301
%token EXP 302
%token FATAL 303
%token FEEDSTREAM 304
%token FLOAT 305
%token FOR 306
%token GETBASIS 307
%token GETBASISTYPE 308
%token GETCONBLK 309
%token GETCONTYPE 310
%token IF 311
%token INFORMATION 312
%token INITIAL 313
%token INT 314
%token INTEGER 315
%token LABEL_ID 316
%token LOG 317
%token LOGICAL 318
%token MACRO 319
%token MANIPULABLE 320
%token MANIPULATE 321
%token MEASURABLE 322
%token MEASURE 323
%token MODEL 324
%token NAME 325
%token NELEM 326
%token NOR 327
%token NORMAL 328
%token NOT 329
%token OBJTYPE 330
%token OPEN 331
%token ON 332
%token OR 333
%token PARAMETER 334
%token PRESET 335
%token PRODUCTSTREAM 336
%token QUALIFIER 337
%token REACTIONS 338
%token REAL 339
%token SET 340
%token RESERVED_341 341
%token RESERVED_342 342
%token SIN 343
%token SINH 344
%token STEP 345
%token STREAMID 346
%token SQRT 347
%token TAN 348
%token TANH 349
%token THEN 350
%token TO 351
%token TRANSLATE 352
%token USER 353
%token VIA 354
%token WARNING 355
%token WITHIN 356
%token XNOR 357
%token XOR 358

/* The reporters read the span of the reduction under way from the parser's
 * own variables, so that no reduction pays for it. */
%initial-action { reducedValue = &yyval; }

%start procedure_list

%%

/* Procedures. A procedure has no closing keyword: its rule is reduced when
 * the next TRANSLATE or the end of input shows that its statement list is
 * complete. The marker after the header starts the procedure of its kind
 * before the first statement's first token is read. */

procedure_list
    : procedure                                                                 /* 1 */
    | procedure_list procedure                                                  /* 2 */
    ;

reactions_start
    : %empty                            { zel::EnterProcedureHeader();
                                          zel::DispatchAction(333);
                                          zel::LeaveProcedureHeader(); }  /* 3 */
    ;

procedure
    : TRANSLATE REACTIONS reactions_name reactions_start statement_list
                                        { zel::DispatchAction(90); }            /* 4 */
    ;

block_start
    : %empty                            { zel::EnterProcedureHeader();
                                          zel::DispatchAction(330);
                                          zel::LeaveProcedureHeader(); }  /* 5 */
    ;

procedure
    : TRANSLATE block_type_name block_start statement_list
                                        { zel::DispatchAction(90); }            /* 6 */
    ;

feed_start
    : %empty                            { zel::EnterProcedureHeader();
                                          zel::DispatchAction(331);
                                          zel::LeaveProcedureHeader(); }  /* 7 */
    ;

procedure
    : TRANSLATE FEEDSTREAM stream_name feed_start statement_list
                                        { zel::DispatchAction(90); }            /* 8 */
    ;

product_start
    : %empty                            { zel::EnterProcedureHeader();
                                          zel::DispatchAction(332);
                                          zel::LeaveProcedureHeader(); }  /* 9 */
    ;

procedure
    : TRANSLATE PRODUCTSTREAM stream_name product_start statement_list
                                        { zel::DispatchAction(90); }            /* 10 */
    ;

connection_start
    : %empty                            { zel::EnterProcedureHeader();
                                          zel::DispatchAction(376);
                                          zel::LeaveProcedureHeader(); }  /* 11 */
    ;

procedure
    : TRANSLATE CONNECTIONSTREAM stream_name connection_start statement_list
                                        { zel::DispatchAction(90); }            /* 12 */
    ;

/* Type declarations: the keyword sets the base type, the scanner ends the
 * statement with a NEWLINE token. */

type_declaration
    : type_keyword declared_variable_list NEWLINE                               /* 13 */
    ;

type_keyword
    : INTEGER                           { zel::DispatchAction(1); }             /* 14 */
    | REAL                              { zel::DispatchAction(2); }             /* 15 */
    | CHARACTER                         { zel::DispatchAction(5); }             /* 16 */
    ;

/* Qualifier declarations: a path of string constants, then the qualified
 * variables. */

qualifier_start
    : %empty                            { zel::StartEmptyConstruct($$);
                                          zel::DispatchAction(357); }           /* 17 */
    ;

qualifier_path_end
    : %empty                            { zel::StartEmptyConstruct($$);
                                          zel::DispatchAction(359); }           /* 18 */
    ;

qualifier_declaration
    : QUALIFIER qualifier_start qualifier_path qualifier_path_end qualified_variable_list /* 19 */
    ;

qualifier_path
    : qualifier_path_element                                                    /* 20 */
    | qualifier_path ',' qualifier_path_element                                 /* 21 */
    ;

qualifier_path_element
    : CHRVAL                            { zel::TakeTextArgument($1);
                                          zel::DispatchAction(303);
                                          zel::DispatchAction(358); }           /* 22 */
    ;

qualified_variable_list
    : qualified_variable                                                        /* 23 */
    | qualified_variable_list ',' qualified_variable                            /* 24 */
    ;

qualified_variable
    : qualified_variable_name           { zel::DispatchAction(84); }            /* 25 */
    | qualified_variable_name '(' dimension_list ')'
                                        { zel::DispatchAction(84); }            /* 26 */
    ;

qualified_variable_name
    : identifier                        { zel::DispatchAction(75); }            /* 27 */
    ;

/* Declared variables and their dimensions, shared by type and qualifier
 * declarations. */

declared_variable_list
    : declared_variable                                                         /* 28 */
    | declared_variable_list ',' declared_variable                              /* 29 */
    ;

declared_variable
    : declared_variable_name            { zel::DispatchAction(84); }            /* 30 */
    | declared_variable_name '(' dimension_list ')'
                                        { zel::DispatchAction(84); }            /* 31 */
    ;

declared_variable_name
    : composite_name                    { zel::DispatchAction(75); }            /* 32 */
    ;

dimension_list
    : dimension                                                                 /* 33 */
    | dimension_list ',' dimension                                              /* 34 */
    ;

dimension
    : integer_operand                   { zel::DispatchAction(74); }            /* 35 */
    ;

/* Procedure names. */

block_type_name
    : IDENTIFIER                        { zel::TakeTextArgument($1);
                                          zel::DispatchAction(76); }            /* 36 */
    ;

reactions_name
    : IDENTIFIER                        { zel::TakeTextArgument($1);
                                          zel::DispatchAction(78); }            /* 37 */
    ;

stream_name
    : IDENTIFIER                        { zel::TakeTextArgument($1);
                                          zel::DispatchAction(77); }            /* 38 */
    ;

/* Parameter declarations: a counted list of simple names. */

parameter_declaration
    : PARAMETER parameter_list          { zel::DispatchAction(344); }           /* 39 */
    ;

parameter_list
    : simple_name                       { zel::DispatchAction(30); }            /* 40 */
    | parameter_list ',' simple_name    { zel::DispatchAction(31); }            /* 41 */
    ;

/* Messages. */

message_statement
    : message_keyword character_expression
                                        { zel::DispatchAction(352); }           /* 42 */
    ;

message_keyword
    : INFORMATION                       { zel::DispatchAction(353); }           /* 43 */
    | WARNING                           { zel::DispatchAction(349); }           /* 44 */
    | ERROR                             { zel::DispatchAction(350); }           /* 45 */
    | FATAL                             { zel::DispatchAction(351); }           /* 46 */
    ;

/* OPEN. */

open_statement
    : OPEN character_expression_list ON variable
                                        { zel::DispatchAction(360); }           /* 47 */
    ;

/* ENCRYPT and NORMAL open and close a scrambled section. */

encryption_statement
    : ENCRYPT                           { zel::DispatchAction(362); }           /* 48 */
    | NORMAL                            { zel::DispatchAction(363); }           /* 49 */
    ;

/* Controller blocks and controller statements. */

controller_start
    : %empty                            { zel::StartEmptyConstruct($$);
                                          zel::DispatchAction(364); }           /* 50 */
    ;

controller_block
    : BEGIN CONTROLLER controller_start statement_list END CONTROLLER
                                        { zel::DispatchAction(365); }           /* 51 */
    ;

name_statement
    : NAME character_expression         { zel::DispatchAction(366); }           /* 52 */
    ;

model_statement
    : MODEL character_expression        { zel::DispatchAction(367); }           /* 53 */
    ;

measure_statement
    : MEASURE character_expression via_clause
                                        { zel::DispatchAction(368); }           /* 54 */
    ;

manipulate_statement
    : MANIPULATE character_expression via_clause
                                        { zel::DispatchAction(369); }           /* 55 */
    ;

via_clause
    : %empty                                                                    /* 56 */
    | VIA character_expression          { zel::DispatchAction(375); }           /* 57 */
    ;

/* Statement lists. Rule 75 is the only recovery point for syntax errors:
 * the parser resumes at statement level in the innermost enclosing list. */

statement_list
    : statement                                                                 /* 58 */
    | statement_list statement                                                  /* 59 */
    ;

statement
    : name_statement                                                            /* 60 */
    | model_statement                                                           /* 61 */
    | measure_statement                                                         /* 62 */
    | manipulate_statement                                                      /* 63 */
    | assignment                                                                /* 64 */
    | control_statement                                                         /* 65 */
    | text_block                                                                /* 66 */
    | type_declaration                                                          /* 67 */
    | qualifier_declaration                                                     /* 68 */
    | macro_statement                                                           /* 69 */
    | parameter_declaration                                                     /* 70 */
    | message_statement                                                         /* 71 */
    | open_statement                                                            /* 72 */
    | encryption_statement                                                      /* 73 */
    | controller_block                                                          /* 74 */
    | error                                                                     /* 75 */
    ;

/* Assignments. The head's action runs once '=' has been shifted. */

assignment
    : assignment_head expression        { zel::DispatchAction(66); }            /* 76 */
    ;

assignment_head
    : assignment_target '='             { zel::DispatchAction(61); }            /* 77 */
    | SET assignment_target '='         { zel::DispatchAction(62); }            /* 78 */
    | SET MANIPULABLE tag_expression assignment_target '='
                                        { zel::DispatchAction(62);
                                          zel::DispatchAction(59); }            /* 79 */
    | PRESET assignment_target '='      { zel::DispatchAction(63); }            /* 80 */
    | PRESET MEASURABLE tag_expression assignment_target '='
                                        { zel::DispatchAction(63);
                                          zel::DispatchAction(59); }            /* 81 */
    | INITIAL assignment_target '='     { zel::DispatchAction(64); }            /* 82 */
    | INITIAL MEASURABLE tag_expression assignment_target '='
                                        { zel::DispatchAction(64);
                                          zel::DispatchAction(59); }            /* 83 */
    ;

tag_expression
    : character_expression                                                      /* 84 */
    ;

assignment_target
    : target_name                       { zel::DispatchAction(27); }            /* 85 */
    | target_name '(' subscript_list ')'
                                        { zel::DispatchAction(27); }            /* 86 */
    ;

target_name
    : composite_name                    { zel::DispatchAction(28); }            /* 87 */
    ;

loop_variable
    : variable                                                                  /* 88 */
    ;

/* MACRO: the scanner ends the statement with a NEWLINE token. */

macro_statement
    : MACRO macro_name NEWLINE                                                  /* 89 */
    ;

macro_name
    : composite_name                    { zel::DispatchAction(342); }           /* 90 */
    | '(' composite_name ')'            { zel::DispatchAction(342); }           /* 91 */
    ;

control_statement
    : if_statement                                                              /* 92 */
    | for_statement                                                             /* 93 */
    | within_statement                                                          /* 94 */
    ;

/* FOR loops. The set-up runs after the header, with the body's first token
 * already read. */

for_body_start
    : %empty                            { zel::StartEmptyConstruct($$);
                                          zel::DispatchAction(51); }            /* 95 */
    ;

for_statement
    : FOR loop_variable '=' integer_expression for_limit for_step for_body_start statement_list ENDFOR
                                        { zel::DispatchAction(69); }            /* 96 */
    ;

for_limit
    : ',' integer_expression                                                    /* 97 */
    | TO integer_expression                                                     /* 98 */
    ;

for_step
    : %empty                                                                    /* 99 */
    | ',' integer_expression            { zel::DispatchAction(52); }            /* 100 */
    | BY integer_expression             { zel::DispatchAction(52); }            /* 101 */
    | STEP integer_expression           { zel::DispatchAction(52); }            /* 102 */
    ;

/* WITHIN blocks: the scanner ends the header with a NEWLINE token. */

within_statement
    : WITHIN within_path NEWLINE statement_list ENDWITHIN
                                        { zel::DispatchAction(355); }           /* 103 */
    ;

within_path
    : composite_name                    { zel::DispatchAction(341); }           /* 104 */
    | '(' composite_name ')'            { zel::DispatchAction(341); }           /* 105 */
    ;

/* IF statements. A chain of ELSEIFs needs one ENDIF; ELSE IF opens a nested
 * IF with its own ENDIF. The end of a THEN part is compiled only once its
 * whole tail has been parsed. */

if_statement
    : if_head then_part                                                         /* 106 */
    ;

if_head
    : IF condition                      { zel::DispatchAction(47); }            /* 107 */
    ;

then_part
    : THEN statement_list if_tail       { zel::DispatchAction(58); }            /* 108 */
    ;

if_tail
    : ENDIF                                                                     /* 109 */
    ;

else_start
    : %empty                            { zel::StartEmptyConstruct($$);
                                          zel::DispatchAction(50); }            /* 110 */
    ;

if_tail
    : ELSE else_start statement_list ENDIF                                      /* 111 */
    ;

elseif_start
    : %empty                            { zel::StartEmptyConstruct($$);
                                          zel::DispatchAction(50); }            /* 112 */
    ;

elseif_test
    : %empty                            { zel::StartEmptyConstruct($$);
                                          zel::DispatchAction(47); }            /* 113 */
    ;

if_tail
    : ELSEIF elseif_start condition elseif_test then_part                       /* 114 */
    ;

/* Expressions. The wrappers turn an expression into the kind of value its
 * context needs; the levels below carry the operator precedence, loosest
 * first. */

integer_expression
    : integer_operand                   { zel::DispatchAction(34); }            /* 115 */
    ;

character_expression
    : value_expression                  { zel::DispatchAction(173); }           /* 116 */
    ;

integer_operand
    : arithmetic_expression             { zel::DispatchAction(24); }            /* 117 */
    ;

condition
    : expression                        { zel::DispatchAction(23); }            /* 118 */
    ;

expression
    : xor_expression                                                            /* 119 */
    ;

xor_expression
    : xor_expression XOR or_expression  { zel::DispatchAction(20); }            /* 120 */
    | xor_expression XNOR or_expression { zel::DispatchAction(21); }            /* 121 */
    | or_expression                                                             /* 122 */
    ;

or_expression
    : and_expression                                                            /* 123 */
    ;

or_right_start
    : %empty                            { zel::StartEmptyConstruct($$);
                                          zel::DispatchAction(35); }            /* 124 */
    ;

or_expression
    : or_expression OR or_right_start and_expression
                                        { zel::DispatchAction(37); }            /* 125 */
    ;

and_right_start
    : %empty                            { zel::StartEmptyConstruct($$);
                                          zel::DispatchAction(36); }            /* 126 */
    ;

and_expression
    : and_expression AND and_right_start relation
                                        { zel::DispatchAction(37); }            /* 127 */
    | relation                                                                  /* 128 */
    ;

/* A comparison joins exactly two arithmetic expressions; the two-character
 * operators are built from single-character tokens. */

relation
    : NOT arithmetic_expression         { zel::DispatchAction(7); }             /* 129 */
    | arithmetic_expression                                                     /* 130 */
    | arithmetic_expression '=' '=' arithmetic_expression
                                        { zel::DispatchAction(14); }            /* 131 */
    | arithmetic_expression '<' '>' arithmetic_expression
                                        { zel::DispatchAction(15); }            /* 132 */
    | arithmetic_expression '<' arithmetic_expression
                                        { zel::DispatchAction(16); }            /* 133 */
    | arithmetic_expression '>' arithmetic_expression
                                        { zel::DispatchAction(17); }            /* 134 */
    | arithmetic_expression le_operator arithmetic_expression
                                        { zel::DispatchAction(18); }            /* 135 */
    | arithmetic_expression ge_operator arithmetic_expression
                                        { zel::DispatchAction(19); }            /* 136 */
    ;

le_operator
    : '=' '<'                                                                   /* 137 */
    | '<' '='                                                                   /* 138 */
    ;

ge_operator
    : '=' '>'                                                                   /* 139 */
    | '>' '='                                                                   /* 140 */
    ;

value_expression
    : arithmetic_expression             { zel::DispatchAction(34); }            /* 141 */
    ;

/* Unary minus applies to the first term only. */

arithmetic_expression
    : '-' term                          { zel::DispatchAction(6); }             /* 142 */
    | term                                                                      /* 143 */
    | arithmetic_expression '-' term    { zel::DispatchAction(11); }            /* 144 */
    | arithmetic_expression '+' term    { zel::DispatchAction(10); }            /* 145 */
    ;

term
    : factor                                                                    /* 146 */
    | term '*' factor                   { zel::DispatchAction(12); }            /* 147 */
    | term '/' factor                   { zel::DispatchAction(13); }            /* 148 */
    | term '/' '/' factor               { zel::DispatchAction(8); }             /* 149 */
    ;

/* Power is right-associative. */

factor
    : primary                                                                   /* 150 */
    | primary '^' factor                { zel::DispatchAction(9); }             /* 151 */
    ;

/* Operands and built-in functions. A function's action runs after its
 * closing parenthesis, after all its arguments' actions. */

primary
    : '(' expression ')'                { zel::DispatchAction(104); }           /* 152 */
    | constant                          { zel::DispatchAction(25); }            /* 153 */
    | variable_reference                { zel::DispatchAction(22); }            /* 154 */
    | GETBASIS '(' variable_reference ',' integer_expression ')'
                                        { zel::DispatchAction(356); }           /* 155 */
    | GETBASISTYPE '(' variable_reference ')'
                                        { zel::DispatchAction(381); }           /* 156 */
    | GETCONBLK '(' variable ')'        { zel::DispatchAction(373); }           /* 157 */
    | GETCONTYPE '(' variable ')'       { zel::DispatchAction(374); }           /* 158 */
    | ABS '(' arithmetic_expression ')' { zel::DispatchAction(106); }           /* 159 */
    | EXP '(' arithmetic_expression ')' { zel::DispatchAction(108); }           /* 160 */
    | LOG '(' arithmetic_expression ')' { zel::DispatchAction(109); }           /* 161 */
    | SQRT '(' arithmetic_expression ')'
                                        { zel::DispatchAction(107); }           /* 162 */
    | USER '(' argument_list ')'        { zel::DispatchAction(335); }           /* 163 */
    | ZEL_RXNID '(' variable ')'        { zel::DispatchAction(380); }           /* 164 */
    | ZEL_STYPE '(' argument_list ')'   { zel::DispatchAction(320); }           /* 165 */
    | DEFINED '(' variable_reference ')'
                                        { zel::DispatchAction(151); }           /* 166 */
    | ZEL_WATER '(' ')'                 { zel::DispatchAction(346); }           /* 167 */
    | ZEL_UOMSET '(' ')'                { zel::DispatchAction(347); }           /* 168 */
    | ZEL_COMPNO '(' character_expression ')'
                                        { zel::DispatchAction(348); }           /* 169 */
    | INT '(' arithmetic_expression ')' { zel::DispatchAction(101); }           /* 170 */
    | FLOAT '(' arithmetic_expression ')'
                                        { zel::DispatchAction(102); }           /* 171 */
    | DBLE '(' arithmetic_expression ')'
                                        { zel::DispatchAction(103); }           /* 172 */
    | CHAR '(' arithmetic_expression ')'
                                        { zel::DispatchAction(105); }           /* 173 */
    | NELEM '(' nelem_arguments ')'     { zel::DispatchAction(93); }            /* 174 */
    | LABEL_ID '(' label_id_arguments ')'
                                        { zel::DispatchAction(354); }           /* 175 */
    | SIN '(' arithmetic_expression ')' { zel::DispatchAction(111); }           /* 176 */
    | COS '(' arithmetic_expression ')' { zel::DispatchAction(112); }           /* 177 */
    | TAN '(' arithmetic_expression ')' { zel::DispatchAction(113); }           /* 178 */
    | ASIN '(' arithmetic_expression ')'
                                        { zel::DispatchAction(114); }           /* 179 */
    | ACOS '(' arithmetic_expression ')'
                                        { zel::DispatchAction(115); }           /* 180 */
    | ATAN '(' arithmetic_expression ')'
                                        { zel::DispatchAction(116); }           /* 181 */
    | SINH '(' arithmetic_expression ')'
                                        { zel::DispatchAction(117); }           /* 182 */
    | COSH '(' arithmetic_expression ')'
                                        { zel::DispatchAction(118); }           /* 183 */
    | TANH '(' arithmetic_expression ')'
                                        { zel::DispatchAction(119); }           /* 184 */
    | OBJTYPE '(' character_expression_list ')'
                                        { zel::DispatchAction(361); }           /* 185 */
    | STREAMID '(' variable_reference ')'
                                        { zel::DispatchAction(370); }           /* 186 */
    | KVB_GETCHILD '(' character_expression ',' character_expression ')'
                                        { zel::DispatchAction(386); }           /* 187 */
    | KVB_ISCHILD '(' character_expression ',' character_expression ')'
                                        { zel::DispatchAction(387); }           /* 188 */
    | KVB_GETIVAL '(' character_expression ')'
                                        { zel::DispatchAction(382); }           /* 189 */
    | KVB_GETRVAL '(' character_expression ')'
                                        { zel::DispatchAction(383); }           /* 190 */
    | KVB_GETCVAL '(' character_expression ')'
                                        { zel::DispatchAction(384); }           /* 191 */
    | KVB_NELEM '(' character_expression ')'
                                        { zel::DispatchAction(385); }           /* 192 */
    ;

/* A counted list of character expressions (OPEN, OBJTYPE). */

character_expression_list
    : character_expression              { zel::DispatchAction(30); }            /* 193 */
    | character_expression_list ',' character_expression
                                        { zel::DispatchAction(31); }            /* 194 */
    ;

label_id_arguments
    : variable_reference                                                        /* 195 */
    | variable_reference ',' integer_expression
                                        { zel::DispatchAction(52); }            /* 196 */
    ;

nelem_arguments
    : nelem_reference                                                           /* 197 */
    | nelem_reference ',' integer_expression
                                        { zel::DispatchAction(52); }            /* 198 */
    ;

/* A possibly empty counted list of values (USER, ZEL_STYPE). */

argument_list
    : %empty                            { zel::StartEmptyConstruct($$);
                                          zel::DispatchAction(54); }            /* 199 */
    | value_expression                  { zel::DispatchAction(30); }            /* 200 */
    | argument_list ',' value_expression
                                        { zel::DispatchAction(31); }            /* 201 */
    ;

/* Constants, variables and names. */

constant
    : INTVAL                            { zel::TakeIntegerArgument($1);
                                          zel::DispatchAction(300); }           /* 202 */
    | RELVAL                            { zel::TakeRealArgument($1);
                                          zel::DispatchAction(301); }           /* 203 */
    | CHRVAL                            { zel::TakeTextArgument($1);
                                          zel::DispatchAction(303); }           /* 204 */
    ;

nelem_reference
    : simple_name                                                               /* 205 */
    ;

nelem_dot
    : %empty                            { zel::StartEmptyConstruct($$);
                                          zel::DispatchAction(310); }           /* 206 */
    ;

nelem_reference
    : variable '.' nelem_dot simple_name
                                        { zel::DispatchAction(311); }           /* 207 */
    ;

variable_reference
    : variable                                                                  /* 208 */
    ;

qualified_dot
    : %empty                            { zel::StartEmptyConstruct($$);
                                          zel::DispatchAction(310); }           /* 209 */
    ;

variable_reference
    : variable '.' qualified_dot variable
                                        { zel::DispatchAction(311); }           /* 210 */
    ;

variable
    : simple_name                       { zel::DispatchAction(27); }            /* 211 */
    | simple_name '(' subscript_list ')'
                                        { zel::DispatchAction(27); }            /* 212 */
    ;

simple_name
    : identifier                        { zel::DispatchAction(28); }            /* 213 */
    ;

identifier
    : IDENTIFIER                        { zel::TakeTextArgument($1);
                                          zel::DispatchAction(303);
                                          zel::DispatchAction(25); }            /* 214 */
    ;

subscript_list
    : subscript                                                                 /* 215 */
    | subscript_list ',' subscript                                              /* 216 */
    ;

subscript
    : integer_expression                { zel::DispatchAction(32); }            /* 217 */
    ;

/* Bracketed text: runs of text, line ends and substituted expressions. */

text_block
    : '[' text_item_list ']'                                                    /* 218 */
    ;

text_item_list
    : text_item                                                                 /* 219 */
    | text_item_list text_item                                                  /* 220 */
    ;

text_item
    : NEWLINE                           { zel::DispatchAction(345); }           /* 221 */
    | TEXT                              { zel::TakeTextArgument($1);
                                          zel::DispatchAction(340); }           /* 222 */
    | '&' character_expression '&'      { zel::DispatchAction(343); }           /* 223 */
    ;

/* Composite names: name parts written next to each other, each part after
 * the first joined to what precedes it by concatenation. */

composite_name
    : name_part                                                                 /* 224 */
    | composite_name name_part          { zel::DispatchAction(8); }             /* 225 */
    ;

name_part
    : IDENTIFIER                        { zel::TakeTextArgument($1);
                                          zel::DispatchAction(303);
                                          zel::DispatchAction(25); }            /* 226 */
    | '&' character_expression '&'                                              /* 227 */
    ;

%%

zel::GrammarFacts zel::DescribeGrammar() {
    // The generator's figures, less what it adds of its own: the accepting
    // rule, its left side, and the end of input, error and undefined
    // terminals.
    return GrammarFacts{YYNSTATES, YYNRULES - 1, YYNTOKENS - 3, YYNNTS - 1};
}

const char *zel::TerminalNameOfCode(int tokenCode) {
    // The parser reads every code of zero or below as end of input; the
    // translation itself maps all other codes it does not know to the
    // undefined terminal.
    if (tokenCode <= 0) {
        return yytname[YYSYMBOL_YYEOF];
    }
    return yytname[YYTRANSLATE(tokenCode)];
}

namespace {

/* The constructs that a later token closes, by the symbol that opens them on
 * the stack: an IF is the IF keyword until its condition is read, and the
 * IF head after that. */
struct OpenConstruct {
    yysymbol_kind_t symbol;
    const char *keyword; /* the opening keyword, as the note's span covers it */
    const char *name;
    const char *closing;
};

/* Not constexpr: the symbols of the two characters come from Bison's
 * translation table, which is no constant expression. */
const OpenConstruct kOpenConstructs[] = {
    {YYSYMBOL_IF, "IF", "IF", "ENDIF"},
    {YYSYMBOL_if_head, "IF", "IF", "ENDIF"},
    {YYSYMBOL_ELSEIF, "ELSEIF", "ELSEIF", "ENDIF"},
    {YYSYMBOL_ELSE, "ELSE", "ELSE", "ENDIF"},
    {YYSYMBOL_FOR, "FOR", "FOR", "ENDFOR"},
    {YYSYMBOL_WITHIN, "WITHIN", "WITHIN", "ENDWITHIN"},
    {YYSYMBOL_BEGIN, "BEGIN", "BEGIN CONTROLLER", "END CONTROLLER"},
    {YYTRANSLATE(int{'['}), "[", "bracketed text", "]"},
    {YYTRANSLATE(int{'&'}), "&", "substitution", "&"},
};

const OpenConstruct *OpenConstructOf(yysymbol_kind_t symbol) {
    for (const OpenConstruct &construct : kOpenConstructs) {
        if (construct.symbol == symbol) {
            return &construct;
        }
    }
    return nullptr;
}

void AttachOpenConstructNote(const OpenConstruct &construct, const zel::SourcePosition &start) {
    std::string text = "the ";
    text += construct.name;
    text += " at line " + std::to_string(zel::LineInSource(start.line)) + " is still open; ";
    text += construct.closing;
    text += " closes it";
    const int keywordLength = static_cast<int>(std::strlen(construct.keyword));
    zel::AttachNote(zel::NoteRecord{ZEL_NOTE_OPEN_CONSTRUCT, std::move(text),
                                    zel::SpanOfBytes(start, keywordLength), std::string()});
}

} // namespace

/* The states above the initial one, from the bottom, each with the value of
 * the symbol that led to it: the open constructs outermost first. */
template <typename State>
void ReportSyntaxErrorOnStack(const char *message, const State *bottom, const State *top,
                              const zel::ParserValue *values) {
    if (zel::RecordsWanted()) {
        for (const State *state = bottom + 1; state <= top; ++state) {
            const OpenConstruct *construct = OpenConstructOf(YY_ACCESSING_SYMBOL(*state));
            if (construct != nullptr) {
                AttachOpenConstructNote(*construct, values[state - bottom].start);
            }
        }
    }
    zel::ReportParseError(message);
}

namespace {

/* A construct ends with the last token shifted: the lookahead's predecessor
 * while a lookahead waits, else the last token scanned. */
zel::SourcePosition ConstructEnd() {
    return yychar == GRAMMAR_YYEMPTY ? zel::tokenSpan.last : zel::shiftedTokenEnd;
}

} // namespace

zel::SourceSpan zel::ReadReducedSpan() {
    if (reducedValue == nullptr) {
        return SourceSpan{};
    }
    const SourcePosition start =
        placedAtProcedureHeader ? translateSpan.first : reducedValue->start;
    return SourceSpan{start, ConstructEnd()};
}

void zel::StartEmptyConstruct(ParserValue &value) { value.start = ConstructEnd(); }

void zel::ForgetReducedSpan() { reducedValue = nullptr; }
