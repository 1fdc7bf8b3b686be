#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/grammar/definition_nodes.hpp"
#include "vellum/parser/grammar/manipulation_nodes.hpp"
#include "vellum/parser/statement/insert_statement.hpp"
#include "vellum/parser/statement/update_set_info.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

OnConflictAction TransformOnConflictAction(PNOnConflictClause *clause) {
	if (!clause) {
		return OnConflictAction::THROW;
	}
	switch (clause->action) {
	case ON_CONFLICT_ACTION_NONE:
		return OnConflictAction::THROW;
	case ON_CONFLICT_ACTION_NOTHING:
		return OnConflictAction::NOTHING;
	case ON_CONFLICT_ACTION_UPDATE:
		return OnConflictAction::UPDATE;
	default:
		throw InternalException("Type not implemented for OnConflictAction");
	}
}

vector<std::string> Transformer::TransformConflictTarget(PNList &list) {
	vector<std::string> columns;
	for (auto cell = list.head; cell; cell = cell->next) {
		auto &element = *static_cast<PNIndexElem *>(cell->data);
		if (element.collation) {
			throw NotImplementedException("Index with collation not supported yet!");
		}
		if (element.operator_class) {
			throw NotImplementedException("Index with opclass not supported yet!");
		}
		if (!element.name) {
			throw NotImplementedException("Non-column index element not supported yet!");
		}
		if (element.nulls_ordering) {
			throw NotImplementedException("Index with null_ordering not supported yet!");
		}
		if (element.ordering) {
			throw NotImplementedException("Index with ordering not supported yet!");
		}
		columns.emplace_back(element.name);
	}
	return columns;
}

unique_ptr<OnConflictInfo> Transformer::DummyOnConflictClause(int32_t alias, const std::string &) {
	auto result = make_uniq<OnConflictInfo>();
	switch (alias) {
	case ON_CONFLICT_ALIAS_REPLACE:
		result->action_type = OnConflictAction::REPLACE;
		break;
	case ON_CONFLICT_ALIAS_IGNORE:
		result->action_type = OnConflictAction::NOTHING;
		break;
	default:
		throw InternalException("Type not implemented for PGOnConflictActionAlias");
	}
	return result;
}

unique_ptr<OnConflictInfo> Transformer::TransformOnConflictClause(PNOnConflictClause *clause, const std::string &) {
	auto result = make_uniq<OnConflictInfo>();
	result->action_type = TransformOnConflictAction(clause);
	if (clause->target) {
		if (!clause->target->index_elements) {
			throw NotImplementedException("ON CONSTRAINT conflict target is not supported yet");
		}
		result->indexed_columns = TransformConflictTarget(*clause->target->index_elements);
		if (clause->target->where_clause) {
			result->condition = TransformExpression(*clause->target->where_clause);
		}
	}
	if (result->action_type == OnConflictAction::UPDATE) {
		result->set_info = TransformUpdateSetInfo(clause->set_list, clause->where_clause);
	}
	return result;
}

unique_ptr<UpdateSetInfo> Transformer::TransformUpdateSetInfo(PNList *set_list, PNNode *condition) {
	auto result = make_uniq<UpdateSetInfo>();
	for (auto cell = list_head(set_list); cell; cell = cell->next) {
		auto &target = *static_cast<PNResTarget *>(cell->data);
		if (target.indirection) {
			throw ParserException("Qualified column names in UPDATE .. SET not supported");
		}
		result->columns.emplace_back(target.name);
		result->expressions.push_back(TransformExpression(optional_ptr<PNNode>(target.value)));
	}
	result->condition = TransformExpression(optional_ptr<PNNode>(condition));
	return result;
}

} // namespace vellum
