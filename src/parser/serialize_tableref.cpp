// The persisted form of table references: the common properties 100 to 103,
// each kind's own from 200, the AT clause and the sample clause. The field ids and names are a storage format: never
// renumber them.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/parser/parsed_data/sample_options.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/tableref.hpp"
#include "vellum/parser/tableref/at_clause.hpp"
#include "vellum/parser/tableref/base_table_ref.hpp"
#include "vellum/parser/tableref/delim_get_ref.hpp"
#include "vellum/parser/tableref/empty_table_ref.hpp"
#include "vellum/parser/tableref/join_ref.hpp"
#include "vellum/parser/tableref/subquery_ref.hpp"
#include "vellum/parser/tableref/table_function_ref.hpp"

namespace vellum {

using expression_ptr_t = unique_ptr<ParsedExpression>;
using expression_list_t = vector<unique_ptr<ParsedExpression>>;
using tableref_ptr_t = unique_ptr<TableRef>;

void TableRef::Serialize(Serializer &serializer) const {
	serializer.WriteProperty<TableReferenceType>(100, "type", type);
	serializer.WritePropertyWithDefault<std::string>(101, "alias", alias);
	serializer.WritePropertyWithDefault<unique_ptr<SampleOptions>>(102, "sample", sample);
	serializer.WritePropertyWithDefault<optional_idx>(103, "query_location", query_location);
}

unique_ptr<TableRef> TableRef::Deserialize(Deserializer &deserializer) {
	auto type = deserializer.ReadProperty<TableReferenceType>(100, "type");
	auto alias = deserializer.ReadPropertyWithDefault<std::string>(101, "alias");
	auto sample = deserializer.ReadPropertyWithDefault<unique_ptr<SampleOptions>>(102, "sample");
	auto query_location = deserializer.ReadPropertyWithDefault<optional_idx>(103, "query_location");
	unique_ptr<TableRef> result;
	switch (type) {
	case TableReferenceType::BASE_TABLE:
		result = BaseTableRef::Deserialize(deserializer);
		break;
	case TableReferenceType::SUBQUERY:
		result = SubqueryRef::Deserialize(deserializer);
		break;
	case TableReferenceType::JOIN:
		result = JoinRef::Deserialize(deserializer);
		break;
	case TableReferenceType::TABLE_FUNCTION:
		result = TableFunctionRef::Deserialize(deserializer);
		break;
	case TableReferenceType::EMPTY:
		result = EmptyTableRef::Deserialize(deserializer);
		break;
	case TableReferenceType::DELIM_GET:
		result = DelimGetRef::Deserialize(deserializer);
		break;
	default:
		throw SerializationException("Unsupported type for deserialization of TableRef!");
	}
	result->alias = std::move(alias);
	result->sample = std::move(sample);
	result->query_location = query_location;
	return result;
}

void BaseTableRef::Serialize(Serializer &serializer) const {
	TableRef::Serialize(serializer);
	serializer.WritePropertyWithDefault<std::string>(200, "catalog_name", catalog_name);
	serializer.WritePropertyWithDefault<std::string>(201, "schema_name", schema_name);
	serializer.WritePropertyWithDefault<std::string>(202, "table_name", table_name);
	serializer.WritePropertyWithDefault<vector<std::string>>(203, "column_name_alias", column_name_alias);
	serializer.WritePropertyWithDefault<unique_ptr<AtClause>>(204, "at_clause", at_clause);
}

unique_ptr<TableRef> BaseTableRef::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<BaseTableRef>();
	deserializer.ReadPropertyWithDefault<std::string>(200, "catalog_name", result->catalog_name);
	deserializer.ReadPropertyWithDefault<std::string>(201, "schema_name", result->schema_name);
	deserializer.ReadPropertyWithDefault<std::string>(202, "table_name", result->table_name);
	deserializer.ReadPropertyWithDefault<vector<std::string>>(203, "column_name_alias", result->column_name_alias);
	deserializer.ReadPropertyWithDefault<unique_ptr<AtClause>>(204, "at_clause", result->at_clause);
	return std::move(result);
}

void AtClause::Serialize(Serializer &serializer) const {
	serializer.WritePropertyWithDefault<std::string>(100, "unit", unit);
	serializer.WritePropertyWithDefault<expression_ptr_t>(101, "expr", expr);
}

unique_ptr<AtClause> AtClause::Deserialize(Deserializer &deserializer) {
	auto unit = deserializer.ReadPropertyWithDefault<std::string>(100, "unit");
	auto expr = deserializer.ReadPropertyWithDefault<expression_ptr_t>(101, "expr");
	return make_uniq<AtClause>(std::move(unit), std::move(expr));
}

void JoinRef::Serialize(Serializer &serializer) const {
	TableRef::Serialize(serializer);
	serializer.WritePropertyWithDefault<tableref_ptr_t>(200, "left", left);
	serializer.WritePropertyWithDefault<tableref_ptr_t>(201, "right", right);
	serializer.WritePropertyWithDefault<expression_ptr_t>(202, "condition", condition);
	serializer.WriteProperty<JoinType>(203, "join_type", join_type);
	serializer.WriteProperty<JoinRefType>(204, "ref_type", ref_type);
	serializer.WritePropertyWithDefault<vector<std::string>>(205, "using_columns", using_columns);
	serializer.WritePropertyWithDefault<expression_list_t>(206, "duplicate_eliminated_columns",
	                                                       duplicate_eliminated_columns);
	serializer.WritePropertyWithDefault<bool>(207, "delim_flipped", delim_flipped);
	serializer.WritePropertyWithDefault<bool>(208, "is_implicit", is_implicit);
}

unique_ptr<TableRef> JoinRef::Deserialize(Deserializer &deserializer) {
	auto left = deserializer.ReadPropertyWithDefault<tableref_ptr_t>(200, "left");
	auto right = deserializer.ReadPropertyWithDefault<tableref_ptr_t>(201, "right");
	auto condition = deserializer.ReadPropertyWithDefault<expression_ptr_t>(202, "condition");
	auto join_type = deserializer.ReadProperty<JoinType>(203, "join_type");
	auto ref_type = deserializer.ReadProperty<JoinRefType>(204, "ref_type");
	auto result = make_uniq<JoinRef>(ref_type);
	result->left = std::move(left);
	result->right = std::move(right);
	result->condition = std::move(condition);
	result->join_type = join_type;
	deserializer.ReadPropertyWithDefault<vector<std::string>>(205, "using_columns", result->using_columns);
	deserializer.ReadPropertyWithDefault<expression_list_t>(206, "duplicate_eliminated_columns",
	                                                        result->duplicate_eliminated_columns);
	deserializer.ReadPropertyWithDefault<bool>(207, "delim_flipped", result->delim_flipped);
	deserializer.ReadPropertyWithDefault<bool>(208, "is_implicit", result->is_implicit);
	return std::move(result);
}

void SubqueryRef::Serialize(Serializer &serializer) const {
	TableRef::Serialize(serializer);
	serializer.WritePropertyWithDefault<unique_ptr<SelectStatement>>(200, "subquery", subquery);
	serializer.WritePropertyWithDefault<vector<std::string>>(201, "column_name_alias", column_name_alias);
}

unique_ptr<TableRef> SubqueryRef::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<SubqueryRef>();
	deserializer.ReadPropertyWithDefault<unique_ptr<SelectStatement>>(200, "subquery", result->subquery);
	deserializer.ReadPropertyWithDefault<vector<std::string>>(201, "column_name_alias", result->column_name_alias);
	return std::move(result);
}

void TableFunctionRef::Serialize(Serializer &serializer) const {
	TableRef::Serialize(serializer);
	serializer.WritePropertyWithDefault<expression_ptr_t>(200, "function", function);
	serializer.WritePropertyWithDefault<vector<std::string>>(201, "column_name_alias", column_name_alias);
	serializer.WritePropertyWithDefault<OrdinalityType>(202, "with_ordinality", with_ordinality,
	                                                    OrdinalityType::WITHOUT_ORDINALITY);
}

unique_ptr<TableRef> TableFunctionRef::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<TableFunctionRef>();
	deserializer.ReadPropertyWithDefault<expression_ptr_t>(200, "function", result->function);
	deserializer.ReadPropertyWithDefault<vector<std::string>>(201, "column_name_alias", result->column_name_alias);
	deserializer.ReadPropertyWithExplicitDefault<OrdinalityType>(202, "with_ordinality", result->with_ordinality,
	                                                             OrdinalityType::WITHOUT_ORDINALITY);
	return std::move(result);
}

void EmptyTableRef::Serialize(Serializer &serializer) const {
	TableRef::Serialize(serializer);
}

unique_ptr<TableRef> EmptyTableRef::Deserialize(Deserializer &deserializer) {
	return make_uniq<EmptyTableRef>();
}

void SampleOptions::Serialize(Serializer &serializer) const {
	serializer.WriteProperty<Value>(100, "sample_size", sample_size);
	serializer.WritePropertyWithDefault<bool>(101, "is_percentage", is_percentage);
	serializer.WriteProperty<SampleMethod>(102, "method", method);
	// The raw seed: an unset seed is -1, a seed of 0 is left out.
	serializer.WritePropertyWithDefault<int64_t>(103, "seed", GetSeed());
}

unique_ptr<SampleOptions> SampleOptions::Deserialize(Deserializer &deserializer) {
	auto sample_size = deserializer.ReadProperty<Value>(100, "sample_size");
	auto is_percentage = deserializer.ReadPropertyWithDefault<bool>(101, "is_percentage");
	auto method = deserializer.ReadProperty<SampleMethod>(102, "method");
	auto seed = deserializer.ReadPropertyWithDefault<int64_t>(103, "seed");
	auto result = make_uniq<SampleOptions>(seed);
	result->sample_size = std::move(sample_size);
	result->is_percentage = is_percentage;
	result->method = method;
	return result;
}

} // namespace vellum
