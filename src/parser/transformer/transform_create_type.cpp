#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/parser/grammar/definition_nodes.hpp"
#include "vellum/parser/parsed_data/create_type_info.hpp"
#include "vellum/parser/qualified_name.hpp"
#include "vellum/parser/statement/create_statement.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

//! The ENUM labels of the list as a VARCHAR vector of exactly their number;
//! without a list an empty vector of the standard capacity.
Vector LabelsToVector(optional_ptr<PNList> labels, idx_t &count) {
	if (!labels) {
		return Vector(LogicalType::VARCHAR);
	}
	count = static_cast<idx_t>(labels->length);
	Vector result(LogicalType::VARCHAR, count);
	auto data = FlatVector::GetData<string_t>(result);
	idx_t index = 0;
	for (auto cell = labels->head; cell; cell = cell->next) {
		auto node = static_cast<PNNode *>(cell->data);
		if (NodeTag(node) != TAConst || reinterpret_cast<PNAConst *>(node)->value.type != T_String) {
			throw ParserException("Expected a string constant as value");
		}
		data[index++] = StringVector::AddString(result, reinterpret_cast<PNAConst *>(node)->value.value.text);
	}
	return result;
}

} // namespace

unique_ptr<CreateStatement> Transformer::TransformCreateType(PNCreateTypeStmt &node) {
	auto result = make_uniq<CreateStatement>();
	auto info = make_uniq<CreateTypeInfo>();
	auto name = TransformQualifiedName(*node.name);
	info->catalog = name.catalog;
	info->schema = name.schema;
	info->name = name.name;
	info->temporary = node.name->persistence == PERSISTENCE_TEMPORARY;
	info->on_conflict = TransformOnConflict(node.on_conflict);
	switch (node.kind) {
	case CREATE_TYPE_ENUM:
		if (node.label_query) {
			info->query = TransformSelectStmt(*node.label_query, false);
			info->logical_type = LogicalType::INVALID;
		} else {
			idx_t count = 0;
			auto labels = LabelsToVector(node.labels, count);
			info->logical_type = LogicalType::ENUM(labels, count);
		}
		break;
	case CREATE_TYPE_ALIAS:
		info->logical_type = TransformTypeName(*reinterpret_cast<PNNode *>(node.base_type));
		break;
	default:
		throw InternalException("Unknown kind of new type");
	}
	result->info = std::move(info);
	return result;
}

} // namespace vellum
