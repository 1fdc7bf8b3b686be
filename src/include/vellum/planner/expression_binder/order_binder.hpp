#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/reference_map.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

class Binder;
class Expression;
class ParsedExpression;
class SelectBindState;
class SelectNode;

//! Resolves ORDER BY and DISTINCT ON terms, and LIMIT/OFFSET values that need the select list,
//! to select-list positions without binding them. A term naming an alias, an ordinal, a positional
//! reference or an expression equal to a select-list entry becomes a placeholder constant holding
//! the position; any other term of a SELECT is appended to its select list as an extra entry,
//! which the select-list binder binds later. A set operation has no select list to extend.
//!
//! Placeholders: a UBIGINT select-list position (before struct expansion), or a STRUCT {index}
//! or {index, collation} holding an output column position. One binder serves all modifiers of
//! one query node while it is bound.
class OrderBinder {
public:
	//! For a set operation: no extra list.
	OrderBinder(vector<reference<Binder>> binders, SelectBindState &bind_state);
	//! For a SELECT: extra entries go to the node's select list.
	OrderBinder(vector<reference<Binder>> binders, SelectNode &node, SelectBindState &bind_state);

public:
	//! The placeholder of the term, or null when the term has no effect. BinderException for a
	//! non-integer literal (unless order_by_non_integer_literal is set), an ambiguous term of a
	//! set operation or one no output column matches; ParameterNotAllowedException for a
	//! parameter.
	unique_ptr<Expression> Bind(unique_ptr<ParsedExpression> expr);
	//! Appends the term to the select list and returns its placeholder. InternalException
	//! "CreateExtraReference called without extra_list" for a set operation.
	unique_ptr<Expression> CreateExtraReference(unique_ptr<ParsedExpression> expr);
	//! The clause named in errors; empty text restores "ORDER BY".
	void SetQueryComponent(std::string component = std::string());

	bool HasExtraList() const { return extra_list != nullptr; }
	const vector<reference<Binder>> &GetBinders() const { return binders; }

private:
	unique_ptr<Expression> CreateProjectionReference(ParsedExpression &expr, idx_t index);
	unique_ptr<Expression> BindConstant(ParsedExpression &expr);
	//! The position the term refers to directly, or INVALID_INDEX.
	idx_t TryGetProjectionReference(ParsedExpression &expr) const;

	vector<reference<Binder>> binders;
	optional_ptr<vector<unique_ptr<ParsedExpression>>> extra_list;
	SelectBindState &bind_state;
	std::string component_name;
};

} // namespace vellum
