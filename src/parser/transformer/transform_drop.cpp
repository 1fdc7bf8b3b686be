#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/grammar/definition_nodes.hpp"
#include "vellum/parser/statement/drop_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

CatalogType DropCatalogType(PNObjectKind kind) {
	switch (kind) {
	case OBJECT_KIND_TABLE:
		return CatalogType::TABLE_ENTRY;
	case OBJECT_KIND_VIEW:
		return CatalogType::VIEW_ENTRY;
	case OBJECT_KIND_INDEX:
		return CatalogType::INDEX_ENTRY;
	case OBJECT_KIND_SEQUENCE:
		return CatalogType::SEQUENCE_ENTRY;
	case OBJECT_KIND_SCHEMA:
		return CatalogType::SCHEMA_ENTRY;
	case OBJECT_KIND_TYPE:
		return CatalogType::TYPE_ENTRY;
	case OBJECT_KIND_FUNCTION:
		return CatalogType::MACRO_ENTRY;
	case OBJECT_KIND_TABLE_MACRO:
		return CatalogType::TABLE_MACRO_ENTRY;
	default:
		throw NotImplementedException("Cannot drop this type yet");
	}
}

} // namespace

unique_ptr<DropStatement> Transformer::TransformDrop(PNDropStmt &node) {
	auto result = make_uniq<DropStatement>();
	auto &info = *result->info;
	if (list_length(node.objects) != 1) {
		throw NotImplementedException("Can only drop one object at a time");
	}
	info.type = DropCatalogType(node.object_kind);
	auto names = static_cast<PNList *>(linitial(node.objects));
	auto part = [&](int index) {
		return std::string(ValueText(list_nth(names, index)));
	};
	int count = list_length(names);
	if (info.type == CatalogType::SCHEMA_ENTRY) {
		// a schema's own name goes into name, its database into catalog
		if (count == 1) {
			info.name = part(0);
		} else if (count == 2) {
			info.catalog = part(0);
			info.name = part(1);
		} else {
			throw ParserException("Expected \"catalog.schema\" or \"schema\"");
		}
	} else {
		if (count == 1) {
			info.name = part(0);
		} else if (count == 2) {
			info.schema = part(0);
			info.name = part(1);
		} else if (count == 3) {
			info.catalog = part(0);
			info.schema = part(1);
			info.name = part(2);
		} else {
			throw ParserException("Expected \"catalog.schema.name\", \"schema.name\"or \"name\"");
		}
	}
	info.cascade = node.behavior == DROP_CASCADE;
	info.if_not_found = TransformOnEntryNotFound(node.missing_ok);
	return result;
}

} // namespace vellum
