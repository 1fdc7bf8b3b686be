#pragma once

#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_expression.hpp"

#include <string>

namespace vellum {

//! The SET list of an assignment with its WHERE condition, as UPDATE, INSERT ... ON CONFLICT DO
//! UPDATE and the UPDATE actions of MERGE INTO write it.
class UpdateSetInfo {
public:
	UpdateSetInfo();
	~UpdateSetInfo();

	//! The condition limiting the assigned rows; may be null.
	unique_ptr<ParsedExpression> condition;
	//! The assigned columns, in the order written.
	vector<std::string> columns;
	//! The new values; `expressions[i]` goes to `columns[i]`.
	vector<unique_ptr<ParsedExpression>> expressions;

public:
	//! "SET " and the assignments joined by ", " (names quoted where needed); the condition is
	//! not part of it.
	std::string ToString() const;
	unique_ptr<UpdateSetInfo> Copy() const;

protected:
	UpdateSetInfo(const UpdateSetInfo &other);
};

} // namespace vellum
