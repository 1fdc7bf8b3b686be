#pragma once

#include <string>

// A structural text of syntax-tree objects, independent of their own SQL
// rendering, so that transformer tests compare what was built field by field.
// Expressions print as Class(fields), constants with their type.
namespace vellum {

class ParsedExpression;
class QueryNode;
class TableRef;

std::string PrintTree(const ParsedExpression &expression);
std::string PrintTree(const QueryNode &node);
std::string PrintTree(const TableRef &ref);

//! The tree of the first statement of the text (a SELECT), or the error's type
//! and message.
std::string TransformStatement(const std::string &sql);
//! The tree of the single select-list item of "SELECT " + expression, or the
//! error's type and message.
std::string TransformExpression(const std::string &expression);

} // namespace vellum
