#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/qualified_name.hpp"

#include <string>

namespace vellum {

//! The star of a select list and its relatives: t.*, a star with EXCLUDE,
//! REPLACE and RENAME, and COLUMNS(...). The containers have no order.
class StarExpression : public ParsedExpression {
public:
	static constexpr const ExpressionClass TYPE = ExpressionClass::STAR;

	explicit StarExpression(std::string relation_name = std::string());
	//! The reading-side form: the qualified names plus each plain name not
	//! already present as an equal key.
	StarExpression(const case_insensitive_set_t &exclude_list, qualified_column_set_t qualified_exclude_list);

	//! The relation of t.*; empty for a plain star.
	std::string relation_name;
	qualified_column_set_t exclude_list;
	//! REPLACE (expression AS column), by column name.
	case_insensitive_map_t<unique_ptr<ParsedExpression>> replace_list;
	//! RENAME (column AS new_name).
	qualified_column_map_t<std::string> rename_list;
	//! The selecting expression of COLUMNS(expression); may be null.
	unique_ptr<ParsedExpression> expr;
	//! The node is a COLUMNS(...) form.
	bool columns = false;

public:
	std::string ToString() const override;
	static bool Equal(const StarExpression &a, const StarExpression &b);
	unique_ptr<ParsedExpression> Copy() const override;

	//! The column names of the unqualified exclusions.
	case_insensitive_set_t SerializedExcludeList() const;
	//! The qualified exclusions.
	qualified_column_set_t SerializedQualifiedExcludeList() const;

	//! The class is STAR and `columns` is false.
	static bool IsStar(const ParsedExpression &expression);
	//! The class is STAR and `columns` is true.
	static bool IsColumns(const ParsedExpression &expression);
	//! The type is OPERATOR_UNPACK.
	static bool IsColumnsUnpacked(const ParsedExpression &expression);

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<ParsedExpression> Deserialize(Deserializer &deserializer);
	//! Builds the star from its persisted parts; with `unpacked` set the star is
	//! returned inside an OPERATOR_UNPACK operator expression, the older form
	//! of an unpacked COLUMNS(...).
	static unique_ptr<ParsedExpression>
	DeserializeStarExpression(std::string relation_name, const case_insensitive_set_t &exclude_list,
	                          case_insensitive_map_t<unique_ptr<ParsedExpression>> replace_list, bool columns,
	                          unique_ptr<ParsedExpression> expr, bool unpacked,
	                          const qualified_column_set_t &qualified_exclude_list,
	                          qualified_column_map_t<std::string> rename_list);
};

} // namespace vellum
