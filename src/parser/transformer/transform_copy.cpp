#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/grammar/manipulation_nodes.hpp"
#include "vellum/parser/parsed_data/copy_info.hpp"
#include "vellum/parser/query_node.hpp"
#include "vellum/parser/statement/copy_database_statement.hpp"
#include "vellum/parser/statement/copy_statement.hpp"
#include "vellum/parser/statement/export_statement.hpp"
#include "vellum/parser/tableref/base_table_ref.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

void Transformer::TransformCopyOptions(CopyInfo &info, optional_ptr<PNList> options) {
	if (!options) {
		return;
	}
	for (auto cell = options->head; cell; cell = cell->next) {
		auto &option = *static_cast<PNDefElem *>(cell->data);
		if (info.parsed_options.find(option.option_name) != info.parsed_options.end()) {
			throw ParserException("Unexpected duplicate option \"%s\"", std::string(option.option_name));
		}
		info.parsed_options[option.option_name] = TransformExpression(optional_ptr<PNNode>(option.arg));
	}
}

unique_ptr<CopyStatement> Transformer::TransformCopy(PNCopyStmt &node) {
	auto result = make_uniq<CopyStatement>();
	auto &info = *result->info;
	info.is_from = node.is_from;
	auto path = TransformExpression(optional_ptr<PNNode>(node.file));
	if (path->type == ExpressionType::VALUE_CONSTANT &&
	    path->Cast<ConstantExpression>().value.type().id() == LogicalTypeId::VARCHAR) {
		info.file_path = StringValue::Get(path->Cast<ConstantExpression>().value);
	} else {
		info.file_path_expression = std::move(path);
	}
	for (auto cell = list_head(node.columns); cell; cell = cell->next) {
		info.select_list.emplace_back(ValueText(cell->data));
	}
	if (node.relation) {
		auto reference = TransformRangeVar(*node.relation);
		auto &table = reference->Cast<BaseTableRef>();
		info.table = table.table_name;
		info.schema = table.schema_name;
		info.catalog = table.catalog_name;
	} else {
		info.select_statement = TransformSelectNode(*node.query, true);
	}
	TransformCopyOptions(info, node.options);
	return result;
}

unique_ptr<SQLStatement> Transformer::TransformCopyDatabase(PNCopyDatabaseStmt &node) {
	if (node.copy_kind) {
		std::string kind = node.copy_kind;
		CopyDatabaseType type;
		if (kind == "schema") {
			type = CopyDatabaseType::COPY_SCHEMA;
		} else if (kind == "data") {
			type = CopyDatabaseType::COPY_DATA;
		} else {
			throw NotImplementedException("Unsupported flag for COPY DATABASE");
		}
		return make_uniq<CopyDatabaseStatement>(node.from_database, node.to_database, type);
	}
	// both parts at once run as the copy_database pragma
	throw NotImplementedException("COPY FROM DATABASE without (SCHEMA) or (DATA) is not supported yet");
}

unique_ptr<ExportStatement> Transformer::TransformExport(PNExportStmt &node) {
	auto info = make_uniq<CopyInfo>();
	info->file_path = node.path;
	info->format = "csv";
	info->is_from = false;
	TransformCopyOptions(*info, node.options);
	auto result = make_uniq<ExportStatement>(std::move(info));
	if (node.database) {
		result->database = node.database;
	}
	return result;
}

unique_ptr<SQLStatement> Transformer::TransformImport(PNImportStmt &node) {
	// IMPORT DATABASE runs as the import_database pragma
	throw NotImplementedException("IMPORT DATABASE is not supported yet");
}

} // namespace vellum
