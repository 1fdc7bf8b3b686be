// ATTACH and DETACH.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/grammar/utility_nodes.hpp"
#include "vellum/parser/statement/attach_statement.hpp"
#include "vellum/parser/statement/detach_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

OnCreateConflict TransformOnConflict(int on_conflict) {
	switch (on_conflict) {
	case 1:
		return OnCreateConflict::IGNORE_ON_CONFLICT;
	case 2:
		return OnCreateConflict::REPLACE_ON_CONFLICT;
	default:
		return OnCreateConflict::ERROR_ON_CONFLICT;
	}
}

} // namespace

unique_ptr<AttachStatement> Transformer::TransformAttach(PNAttachStmt &stmt) {
	auto info = make_uniq<AttachInfo>();
	info->name = stmt.alias ? stmt.alias : "";
	info->path = stmt.path;
	info->on_conflict = TransformOnConflict(stmt.on_conflict);
	for (auto cell = list_head(stmt.options); cell; cell = cell->next) {
		auto &option = *static_cast<PNDefElem *>(cell->data);
		unique_ptr<ParsedExpression> value;
		if (option.arg) {
			value = TransformExpression(*option.arg);
		} else {
			// (READ_ONLY) means READ_ONLY true
			value = make_uniq<ConstantExpression>(Value::BOOLEAN(true));
		}
		info->parsed_options[StringUtil::Lower(option.option_name)] = std::move(value);
	}
	auto result = make_uniq<AttachStatement>();
	result->info = std::move(info);
	return result;
}

unique_ptr<DetachStatement> Transformer::TransformDetach(PNDetachStmt &stmt) {
	auto info = make_uniq<DetachInfo>();
	info->name = stmt.name;
	info->if_not_found = stmt.missing_ok ? OnEntryNotFound::RETURN_NULL : OnEntryNotFound::THROW_EXCEPTION;
	auto result = make_uniq<DetachStatement>();
	result->info = std::move(info);
	return result;
}

} // namespace vellum
