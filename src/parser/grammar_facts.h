// Figures of the grammar as the parser generator built it, so that tests can
// check a transcription against the language's own figures.
#pragma once

namespace zel {

struct GrammarFacts {
    int stateCount;       // states of the automaton, accepting rule included
    int ruleCount;        // the language's rules, without the accepting rule
    int terminalCount;    // declared terminals: without end of input, error and the undefined terminal
    int nonterminalCount; // without the accepting rule's left side
};

GrammarFacts DescribeGrammar();

// The grammar's name of the terminal that a token code is read as: a keyword
// or value token by its name, a character as the character between
// apostrophes. Codes that no terminal has give the undefined terminal's name.
const char *TerminalNameOfCode(int tokenCode);

} // namespace zel
