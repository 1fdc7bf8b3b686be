#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/parser/parsed_expression.hpp"

#include <string>

namespace vellum {

//! One column of a file or of the schema a multi-file scan binds, with its nested STRUCT
//! fields as children. File columns are matched to bound columns by name, or by `identifier`
//! (an integer field id some formats assign); a bound column missing from a file takes its
//! `default_expression`, which must be a constant. Copies are deep and independent.
struct MultiFileColumnDefinition {
	MultiFileColumnDefinition(const std::string &name, const LogicalType &type);
	MultiFileColumnDefinition(const MultiFileColumnDefinition &other);
	MultiFileColumnDefinition &operator=(const MultiFileColumnDefinition &other);
	MultiFileColumnDefinition(MultiFileColumnDefinition &&other) noexcept = default;
	MultiFileColumnDefinition &operator=(MultiFileColumnDefinition &&other) noexcept = default;
	~MultiFileColumnDefinition();

	std::string name;
	LogicalType type;
	//! STRUCT fields in order (file readers may also list a LIST element or a MAP entry).
	vector<MultiFileColumnDefinition> children;
	//! May be null.
	unique_ptr<ParsedExpression> default_expression;
	//! NULL when the column has none.
	Value identifier;

public:
	//! A definition whose STRUCT fields have become children, at every depth (a STRUCT inside
	//! a LIST is not expanded).
	static MultiFileColumnDefinition CreateFromNameAndType(const std::string &name, const LogicalType &type);
	//! One definition per name, with the type at the same position.
	static vector<MultiFileColumnDefinition> ColumnsFromNamesAndTypes(const vector<std::string> &names,
	                                                                  const vector<LogicalType> &types);
};

} // namespace vellum
