// The persisted form of macro overloads: "type" and the parameters at 100 to
// 103, the body at 200. Which parameters are written depends on the target's
// serialization version. The field ids and names are a storage format: never
// renumber them.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/serializer/deserializer.hpp"
#include "vellum/common/serializer/serializer.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/function/scalar_macro_function.hpp"
#include "vellum/function/table_macro_function.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"

namespace vellum {

using expression_list_t = vector<unique_ptr<ParsedExpression>>;
using default_parameters_t = InsertionOrderPreservingMap<unique_ptr<ParsedExpression>>;

vector<unique_ptr<ParsedExpression>>
MacroFunction::GetPositionalParametersForSerialization(Serializer &serializer) const {
	vector<unique_ptr<ParsedExpression>> result;
	if (serializer.ShouldSerialize(6)) {
		return ParsedExpression::CopyList(parameters);
	}
	// Older readers take the parameters with defaults from the defaults alone,
	// so writing them here too would duplicate them.
	for (auto &parameter : parameters) {
		auto &column_ref = parameter->Cast<ColumnRefExpression>();
		if (!default_parameters.contains(column_ref.GetColumnName())) {
			result.push_back(parameter->Copy());
		}
	}
	return result;
}

void MacroFunction::FinalizeDeserialization() {
	for (auto &entry : default_parameters) {
		bool found = false;
		for (auto &parameter : parameters) {
			if (StringUtil::CIEquals(parameter->Cast<ColumnRefExpression>().GetColumnName(), entry.first)) {
				found = true;
				break;
			}
		}
		if (!found) {
			parameters.push_back(make_uniq<ColumnRefExpression>(entry.first));
		}
	}
	if (types.size() != parameters.size()) {
		types.resize(parameters.size(), LogicalType(LogicalTypeId::UNKNOWN));
	}
}

void MacroFunction::Serialize(Serializer &serializer) const {
	serializer.WriteProperty<MacroType>(100, "type", type);
	serializer.WritePropertyWithDefault<expression_list_t>(101, "parameters",
	                                                       GetPositionalParametersForSerialization(serializer));
	serializer.WritePropertyWithDefault<default_parameters_t>(102, "default_parameters", default_parameters);
	// Readers before serialization version 6 do not know the declared types.
	if (serializer.ShouldSerialize(6)) {
		serializer.WritePropertyWithDefault<vector<LogicalType>>(103, "types", types, vector<LogicalType>());
	}
}

unique_ptr<MacroFunction> MacroFunction::Deserialize(Deserializer &deserializer) {
	auto type = deserializer.ReadProperty<MacroType>(100, "type");
	auto parameters = deserializer.ReadPropertyWithDefault<expression_list_t>(101, "parameters");
	auto default_parameters = deserializer.ReadPropertyWithDefault<default_parameters_t>(102, "default_parameters");
	auto types = deserializer.ReadPropertyWithExplicitDefault<vector<LogicalType>>(103, "types", vector<LogicalType>());
	unique_ptr<MacroFunction> result;
	switch (type) {
	case MacroType::TABLE_MACRO:
		result = TableMacroFunction::Deserialize(deserializer);
		break;
	case MacroType::SCALAR_MACRO:
		result = ScalarMacroFunction::Deserialize(deserializer);
		break;
	default:
		throw SerializationException("Unsupported type for deserialization of MacroFunction!");
	}
	result->parameters = std::move(parameters);
	result->default_parameters = std::move(default_parameters);
	result->types = std::move(types);
	result->FinalizeDeserialization();
	return result;
}

void ScalarMacroFunction::Serialize(Serializer &serializer) const {
	MacroFunction::Serialize(serializer);
	serializer.WritePropertyWithDefault<unique_ptr<ParsedExpression>>(200, "expression", expression);
}

unique_ptr<MacroFunction> ScalarMacroFunction::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<ScalarMacroFunction>();
	deserializer.ReadPropertyWithDefault<unique_ptr<ParsedExpression>>(200, "expression", result->expression);
	return std::move(result);
}

void TableMacroFunction::Serialize(Serializer &serializer) const {
	MacroFunction::Serialize(serializer);
	serializer.WritePropertyWithDefault<unique_ptr<QueryNode>>(200, "query_node", query_node);
}

unique_ptr<MacroFunction> TableMacroFunction::Deserialize(Deserializer &deserializer) {
	auto result = make_uniq<TableMacroFunction>();
	deserializer.ReadPropertyWithDefault<unique_ptr<QueryNode>>(200, "query_node", result->query_node);
	return std::move(result);
}

} // namespace vellum
