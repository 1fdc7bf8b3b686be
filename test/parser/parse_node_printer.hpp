#pragma once

#include <string>

// A compact text of a parse-node tree, so that grammar tests compare the tree
// the grammar built with one expected line. Binary operators print as
// (left op right), calls as name(args), column references as dotted names,
// string constants quoted; other nodes print as NAME(parts).
namespace vellum {

std::string PrintParseNode(const void *node);

//! The tree of the first statement of the text ("" for none); the grammar's
//! error message when it fails.
std::string PrintParsedStatement(const std::string &sql);

//! The value of the single select-list item of "SELECT " + expression.
std::string PrintParsedExpression(const std::string &expression);

} // namespace vellum
