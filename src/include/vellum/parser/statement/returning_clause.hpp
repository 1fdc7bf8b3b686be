#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

class ParsedExpression;

//! The RETURNING clause of INSERT, UPDATE, DELETE and MERGE INTO as SQL text:
//! " RETURNING " and the expressions with their aliases, or empty for an empty
//! list.
std::string ReturningClauseToString(const vector<unique_ptr<ParsedExpression>> &returning_list);

} // namespace vellum
