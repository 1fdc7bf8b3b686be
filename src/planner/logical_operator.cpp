#include "vellum/planner/logical_operator.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/error_data.hpp"
#include "vellum/common/printer.hpp"
#include "vellum/common/render_tree.hpp"
#include "vellum/common/serializer/binary_deserializer.hpp"
#include "vellum/common/serializer/binary_serializer.hpp"
#include "vellum/common/serializer/memory_stream.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/tree_renderer.hpp"
#include "vellum/planner/expression/bound_parameter_data.hpp"

#include <algorithm>
#include <locale>
#include <sstream>

namespace vellum {

LogicalOperator::LogicalOperator(LogicalOperatorType type_p)
    : type(type_p), estimated_cardinality(0), has_estimated_cardinality(false) {}

LogicalOperator::LogicalOperator(LogicalOperatorType type_p, vector<unique_ptr<Expression>> expressions_p)
    : type(type_p), expressions(std::move(expressions_p)), estimated_cardinality(0), has_estimated_cardinality(false) {}

LogicalOperator::~LogicalOperator() = default;

vector<ColumnBinding> LogicalOperator::GetColumnBindings() {
	return {ColumnBinding(0, 0)};
}

std::string LogicalOperator::GetName() const {
	return LogicalOperatorToString(type);
}

InsertionOrderPreservingMap<std::string> LogicalOperator::ParamsToString() const {
	InsertionOrderPreservingMap<std::string> result;
	std::string expressions_text;
	for (idx_t i = 0; i < expressions.size(); i++) {
		if (i > 0) {
			expressions_text += "\n";
		}
		expressions_text += expressions[i]->GetName();
	}
	result["Expressions"] = expressions_text;
	SetParamsEstimatedCardinality(result);
	return result;
}

void LogicalOperator::SetParamsEstimatedCardinality(InsertionOrderPreservingMap<std::string> &result) const {
	if (has_estimated_cardinality) {
		result["__estimated_cardinality__"] = StringUtil::Format("%llu", estimated_cardinality);
	}
}

std::string LogicalOperator::ToString(ExplainFormat format) const {
	auto renderer = TreeRenderer::CreateRenderer(format);
	auto tree = RenderTree::CreateRenderTree(*this);
	std::stringstream stream;
	stream.imbue(std::locale::classic());
	renderer->ToStream(*tree, stream);
	return stream.str();
}

void LogicalOperator::Verify(ClientContext &context) {}

idx_t LogicalOperator::EstimateCardinality(ClientContext &context) {
	if (has_estimated_cardinality) {
		return estimated_cardinality;
	}
	idx_t max_cardinality = 0;
	for (auto &child : children) {
		max_cardinality = std::max(max_cardinality, child->EstimateCardinality(context));
	}
	SetEstimatedCardinality(max_cardinality);
	return estimated_cardinality;
}

vector<idx_t> LogicalOperator::GetTableIndex() const {
	return vector<idx_t>();
}

void LogicalOperator::AddChild(unique_ptr<LogicalOperator> child) {
	children.push_back(std::move(child));
}

void LogicalOperator::ResolveOperatorTypes() {
	types.clear();
	for (auto &child : children) {
		child->ResolveOperatorTypes();
	}
	ResolveTypes();
}

void LogicalOperator::SetEstimatedCardinality(idx_t estimated_cardinality_p) {
	estimated_cardinality = estimated_cardinality_p;
	has_estimated_cardinality = true;
}

vector<ColumnBinding> LogicalOperator::GenerateColumnBindings(idx_t table_index, idx_t column_count) {
	vector<ColumnBinding> result;
	result.reserve(column_count);
	for (idx_t i = 0; i < column_count; i++) {
		result.emplace_back(table_index, i);
	}
	return result;
}

vector<ColumnBinding> LogicalOperator::MapBindings(const vector<ColumnBinding> &bindings,
                                                   const vector<idx_t> &projection_map) {
	if (projection_map.empty()) {
		return bindings;
	}
	vector<ColumnBinding> result;
	result.reserve(projection_map.size());
	for (auto index : projection_map) {
		result.push_back(bindings[index]);
	}
	return result;
}

vector<LogicalType> LogicalOperator::MapTypes(const vector<LogicalType> &types, const vector<idx_t> &projection_map) {
	if (projection_map.empty()) {
		return types;
	}
	vector<LogicalType> result;
	result.reserve(projection_map.size());
	for (auto index : projection_map) {
		result.push_back(types[index]);
	}
	return result;
}

std::string LogicalOperator::ColumnBindingsToString(const vector<ColumnBinding> &bindings) {
	std::string result = "{";
	for (idx_t i = 0; i < bindings.size(); i++) {
		if (i > 0) {
			result += ", ";
		}
		result += bindings[i].ToString();
	}
	return result + "}";
}

void LogicalOperator::PrintColumnBindings() {
	Printer::Print(ColumnBindingsToString(GetColumnBindings()));
}

void LogicalOperator::Print() {
	Printer::Print(ToString());
}

void LogicalOperator::Serialize(Serializer &serializer) const {
	serializer.WriteProperty(100, "type", type);
	serializer.WritePropertyWithDefault(101, "children", children);
}

unique_ptr<LogicalOperator> LogicalOperator::Copy(ClientContext &context) const {
	MemoryStream stream(Allocator::Get(context), 512);
	SerializationOptions options;
	options.compatibility = SerializationCompatibility::Latest();
	options.enums_as_strings = false;
	options.write_default_values = false;
	try {
		BinarySerializer serializer(stream, options);
		serializer.OnObjectBegin();
		Serialize(serializer);
		serializer.OnObjectEnd();
	} catch (NotImplementedException &ex) {
		ErrorData error(ex);
		throw NotImplementedException(
		    "Logical Operator Copy requires the logical operator and all of its children to be serializable: " +
		    error.RawMessage());
	}
	stream.Rewind();
	bound_parameter_map_t parameters;
	return BinaryDeserializer::Deserialize<LogicalOperator>(stream, context, parameters);
}

void LogicalOperator::ThrowCastMismatch() {
	throw InternalException("Failed to cast logical operator to type - logical operator type mismatch");
}

bool OperatorSupportsSerialization(LogicalOperator &op) {
	for (auto &child : op.children) {
		if (!OperatorSupportsSerialization(*child)) {
			return false;
		}
	}
	return op.SupportSerialization();
}

} // namespace vellum
