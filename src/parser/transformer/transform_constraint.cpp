#include "vellum/common/enums/compression_type.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/column_definition.hpp"
#include "vellum/parser/constraints/check_constraint.hpp"
#include "vellum/parser/constraints/foreign_key_constraint.hpp"
#include "vellum/parser/constraints/not_null_constraint.hpp"
#include "vellum/parser/constraints/unique_constraint.hpp"
#include "vellum/parser/grammar/definition_nodes.hpp"
#include "vellum/parser/parsed_expression.hpp"
#include "vellum/parser/qualified_name.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

bool IsRestrictingAction(char action) {
	return action == FOREIGN_KEY_NO_ACTION || action == FOREIGN_KEY_RESTRICT;
}

vector<std::string> StringValues(PNList *list) {
	vector<std::string> result;
	for (auto cell = list_head(list); cell; cell = cell->next) {
		result.emplace_back(ValueText(cell->data));
	}
	return result;
}

} // namespace

unique_ptr<ForeignKeyConstraint> TransformForeignKeyConstraint(PNConstraint &constraint,
                                                               optional_ptr<const std::string> column_name) {
	if (!IsRestrictingAction(constraint.update_action) || !IsRestrictingAction(constraint.delete_action)) {
		throw ParserException("FOREIGN KEY constraints cannot use CASCADE, SET NULL or SET DEFAULT");
	}
	auto &referenced = *constraint.referenced_table;
	if (referenced.catalog) {
		throw ParserException("FOREIGN KEY constraints cannot be defined cross-database");
	}
	ForeignKeyInfo info;
	info.fk_type = ForeignKeyType::FK_TYPE_FOREIGN_KEY_TABLE;
	info.schema = referenced.schema ? referenced.schema : "";
	info.table = referenced.name;
	vector<std::string> fk_columns;
	if (column_name) {
		fk_columns.push_back(*column_name);
	} else {
		fk_columns = StringValues(constraint.foreign_columns);
	}
	auto pk_columns = StringValues(constraint.referenced_columns);
	if (!pk_columns.empty() && pk_columns.size() != fk_columns.size()) {
		throw ParserException("The number of referencing and referenced columns for foreign keys must be the same");
	}
	if (fk_columns.empty()) {
		throw ParserException("The set of referencing and referenced columns for foreign keys must be not empty");
	}
	return make_uniq<ForeignKeyConstraint>(std::move(pk_columns), std::move(fk_columns), std::move(info));
}

unique_ptr<Constraint> Transformer::TransformConstraint(PNConstraint &constraint) {
	switch (constraint.kind) {
	case CONSTRAINT_KIND_CHECK: {
		auto expression = TransformExpression(optional_ptr<PNNode>(constraint.expression));
		if (expression->HasSubquery()) {
			throw ParserException("subqueries prohibited in CHECK constraints");
		}
		return make_uniq<CheckConstraint>(std::move(expression));
	}
	case CONSTRAINT_KIND_PRIMARY_KEY:
	case CONSTRAINT_KIND_UNIQUE: {
		if (!constraint.keys) {
			throw ParserException("UNIQUE USING INDEX is not supported");
		}
		return make_uniq<UniqueConstraint>(StringValues(constraint.keys),
		                                   constraint.kind == CONSTRAINT_KIND_PRIMARY_KEY);
	}
	case CONSTRAINT_KIND_FOREIGN_KEY:
		return TransformForeignKeyConstraint(constraint, nullptr);
	default:
		throw NotImplementedException("Constraint type not handled yet!");
	}
}

unique_ptr<Constraint> Transformer::TransformConstraint(PNConstraint &constraint, ColumnDefinition &column,
                                                        idx_t index) {
	switch (constraint.kind) {
	case CONSTRAINT_KIND_NULL:
		return nullptr;
	case CONSTRAINT_KIND_NOT_NULL:
		return make_uniq<NotNullConstraint>(LogicalIndex(index));
	case CONSTRAINT_KIND_DEFAULT:
		column.SetDefaultValue(TransformExpression(optional_ptr<PNNode>(constraint.expression)));
		return nullptr;
	case CONSTRAINT_KIND_CHECK:
		return TransformConstraint(constraint);
	case CONSTRAINT_KIND_PRIMARY_KEY:
		return make_uniq<UniqueConstraint>(LogicalIndex(index), column.GetName(), true);
	case CONSTRAINT_KIND_UNIQUE:
		return make_uniq<UniqueConstraint>(LogicalIndex(index), column.GetName(), false);
	case CONSTRAINT_KIND_FOREIGN_KEY: {
		auto name = column.GetName();
		return TransformForeignKeyConstraint(constraint, &name);
	}
	case CONSTRAINT_KIND_COMPRESSION: {
		auto compression = CompressionTypeFromString(constraint.compression);
		if (compression == CompressionType::COMPRESSION_AUTO) {
			throw ParserException("Unrecognized option for column compression, expected none, uncompressed, rle, "
			                      "dictionary, pfor, bitpacking, fsst, chimp, patas, zstd, alp, alprd or roaring");
		}
		column.SetCompressionType(compression);
		return nullptr;
	}
	case CONSTRAINT_KIND_GENERATED_VIRTUAL:
		if (column.HasDefaultValue()) {
			throw InvalidInputException("\"%s\" has a DEFAULT value set, it can not become a GENERATED column",
			                            column.GetName());
		}
		column.SetGeneratedExpression(TransformExpression(optional_ptr<PNNode>(constraint.expression)));
		return nullptr;
	case CONSTRAINT_KIND_GENERATED_STORED:
		throw InvalidInputException("Can not create a STORED generated column!");
	default:
		throw NotImplementedException("Constraint not implemented!");
	}
}

} // namespace vellum
