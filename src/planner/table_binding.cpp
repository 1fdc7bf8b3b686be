#include "vellum/planner/table_binding.hpp"

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/standard_entry.hpp"
#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/lambdaref_expression.hpp"
#include "vellum/parser/parsed_expression_iterator.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_lambdaref_expression.hpp"

#include <unordered_map>

namespace vellum {

Binding::Binding(BindingType binding_type_p, BindingAlias alias_p, vector<LogicalType> types_p,
                 vector<std::string> names_p, idx_t index_p)
    : binding_type(binding_type_p), alias(std::move(alias_p)), index(index_p), types(std::move(types_p)),
      names(std::move(names_p)) {
	for (idx_t i = 0; i < names.size(); i++) {
		auto &name = names[i];
		if (name_map.find(name) != name_map.end()) {
			throw BinderException("table \"%s\" has duplicate column name \"%s\"", alias.GetAlias(), name);
		}
		name_map[name] = i;
	}
}

Binding::~Binding() = default;

const std::string &Binding::GetAlias() const {
	return alias.GetAlias();
}

BindingAlias Binding::GetAlias(const std::string &alias, const StandardEntry &entry) {
	if (!alias.empty()) {
		return BindingAlias(alias);
	}
	return BindingAlias(entry);
}

BindingAlias Binding::GetAlias(const std::string &alias, optional_ptr<StandardEntry> entry) {
	if (!alias.empty()) {
		return BindingAlias(alias);
	}
	if (!entry) {
		throw InternalException("Binding::GetAlias called - but neither an alias nor an entry was provided");
	}
	return BindingAlias(*entry);
}

bool Binding::TryGetBindingIndex(const std::string &column_name, column_t &result) {
	auto entry = name_map.find(column_name);
	if (entry == name_map.end()) {
		return false;
	}
	result = entry->second;
	return true;
}

bool Binding::HasMatchingBinding(const std::string &column_name) {
	column_t unused;
	return TryGetBindingIndex(column_name, unused);
}

column_t Binding::GetBindingIndex(const std::string &column_name) {
	column_t result;
	if (!TryGetBindingIndex(column_name, result)) {
		throw InternalException("Binding index for column \"%s\" not found", column_name);
	}
	return result;
}

ErrorData Binding::ColumnNotFoundError(const std::string &column_name) const {
	return ErrorData(ExceptionType::BINDER, StringUtil::Format("Values list \"%s\" does not have a column named \"%s\"",
	                                                           GetAlias(), column_name));
}

BindResult Binding::Bind(ColumnRefExpression &colref, idx_t depth) {
	column_t column_index;
	if (!TryGetBindingIndex(colref.GetColumnName(), column_index)) {
		return BindResult(ColumnNotFoundError(colref.GetColumnName()));
	}
	auto &sql_type = types[column_index];
	if (colref.alias.empty()) {
		// the result column carries the name as the source declared it
		colref.alias = names[column_index];
	}
	return BindResult(
	    make_uniq<BoundColumnRefExpression>(colref.GetName(), sql_type, ColumnBinding(index, column_index), depth));
}

optional_ptr<StandardEntry> Binding::GetStandardEntry() {
	return nullptr;
}

void Binding::ThrowCastMismatch() {
	throw InternalException("Failed to cast binding to type - binding type mismatch");
}

EntryBinding::EntryBinding(const std::string &alias, vector<LogicalType> types, vector<std::string> names, idx_t index,
                           StandardEntry &entry_p)
    : Binding(BindingType::ENTRY, Binding::GetAlias(alias, entry_p), std::move(types), std::move(names), index),
      entry(entry_p) {}

optional_ptr<StandardEntry> EntryBinding::GetStandardEntry() {
	return &entry;
}

TableBinding::TableBinding(const std::string &alias, vector<LogicalType> types, vector<std::string> names,
                           vector<ColumnIndex> &bound_column_ids_p, optional_ptr<StandardEntry> entry_p, idx_t index,
                           virtual_column_map_t virtual_columns_p)
    : Binding(BindingType::TABLE, Binding::GetAlias(alias, entry_p), std::move(types), std::move(names), index),
      bound_column_ids(bound_column_ids_p), entry(entry_p), virtual_columns(std::move(virtual_columns_p)) {
	for (auto &virtual_column : virtual_columns) {
		auto column_id = virtual_column.first;
		auto &name = virtual_column.second.name;
		if (column_id < VIRTUAL_COLUMN_START) {
			throw BinderException(
			    "Virtual column index must be larger than VIRTUAL_COLUMN_START - found %d for column \"%s\"", column_id,
			    name);
		}
		if (column_id == COLUMN_IDENTIFIER_EMPTY) {
			continue;
		}
		// a regular column of the same name wins
		if (name_map.find(name) == name_map.end()) {
			name_map[name] = column_id;
		}
	}
}

ColumnBinding TableBinding::GetColumnBinding(column_t column_index) {
	for (idx_t i = 0; i < bound_column_ids.size(); i++) {
		if (bound_column_ids[i].GetPrimaryIndex() == column_index) {
			return ColumnBinding(index, i);
		}
	}
	bound_column_ids.emplace_back(column_index);
	return ColumnBinding(index, bound_column_ids.size() - 1);
}

BindResult TableBinding::Bind(ColumnRefExpression &colref, idx_t depth) {
	auto &column_name = colref.GetColumnName();
	column_t column_index;
	if (!TryGetBindingIndex(column_name, column_index)) {
		return BindResult(ColumnNotFoundError(column_name));
	}
	if (entry && entry->type == CatalogType::TABLE_ENTRY && !IsVirtualColumn(column_index)) {
		// the column must exist in the table; the column list raises its error otherwise
		entry->Cast<TableCatalogEntry>().GetColumn(LogicalIndex(column_index));
	}
	LogicalType column_type;
	auto virtual_entry = virtual_columns.find(column_index);
	if (virtual_entry != virtual_columns.end()) {
		column_type = virtual_entry->second.type;
	} else {
		column_type = types[column_index];
		if (colref.alias.empty()) {
			colref.alias = names[column_index];
		}
	}
	auto binding = GetColumnBinding(column_index);
	return BindResult(make_uniq<BoundColumnRefExpression>(colref.GetName(), column_type, binding, depth));
}

optional_ptr<StandardEntry> TableBinding::GetStandardEntry() {
	return entry;
}

ErrorData TableBinding::ColumnNotFoundError(const std::string &column_name) const {
	auto candidates = StringUtil::CandidatesErrorMessage(names, column_name, "Candidate bindings");
	return ErrorData(ExceptionType::BINDER, StringUtil::Format("Table \"%s\" does not have a column named \"%s\"\n%s",
	                                                           GetAlias(), column_name, candidates));
}

unique_ptr<ParsedExpression> TableBinding::ExpandGeneratedColumn(const std::string &column_name) {
	auto &table = entry->Cast<TableCatalogEntry>();
	auto column_index = GetBindingIndex(column_name);
	auto &column = table.GetColumn(LogicalIndex(column_index));
	auto expression = column.GeneratedExpression().Copy();

	// the expression is written against the declared column names; rewrite it to the names
	// this binding gives them (FROM t AS x(a, b) renames the columns)
	std::unordered_map<column_t, std::string> names_by_index;
	for (auto &entry_p : name_map) {
		names_by_index[entry_p.second] = entry_p.first;
	}
	auto qualify = [&](unique_ptr<ParsedExpression> &node) {
		auto &colref = node->Cast<ColumnRefExpression>();
		auto name = colref.column_names[0];
		auto table_index = table.GetColumns().GetColumnIndex(name);
		colref.column_names = {names_by_index[table_index.index]};
		vector<std::string> qualified;
		if (!alias.GetCatalog().empty()) {
			qualified.push_back(alias.GetCatalog());
		}
		if (!alias.GetSchema().empty()) {
			qualified.push_back(alias.GetSchema());
		}
		qualified.push_back(alias.GetAlias());
		qualified.push_back(colref.column_names[0]);
		colref.column_names = std::move(qualified);
	};
	ParsedExpressionIterator::VisitExpressionClassMutable(expression, ExpressionClass::COLUMN_REF, qualify);
	return expression;
}

DummyBinding::DummyBinding(vector<LogicalType> types, vector<std::string> names, std::string dummy_name_p)
    : Binding(BindingType::DUMMY, BindingAlias(DUMMY_NAME_PREFIX + dummy_name_p), std::move(types), std::move(names),
              DConstants::INVALID_INDEX),
      dummy_name(std::move(dummy_name_p)) {}

BindResult DummyBinding::Bind(ColumnRefExpression &colref, idx_t depth) {
	column_t column_index;
	if (!TryGetBindingIndex(colref.GetColumnName(), column_index)) {
		throw InternalException("Column %s not found in bindings", colref.GetColumnName());
	}
	ColumnBinding binding(index, column_index);
	return BindResult(make_uniq<BoundColumnRefExpression>(colref.GetName(), types[column_index], binding, depth));
}

BindResult DummyBinding::Bind(LambdaRefExpression &lambda_ref, idx_t depth) {
	column_t column_index;
	auto name = lambda_ref.GetName();
	if (!TryGetBindingIndex(name, column_index)) {
		throw InternalException("Column %s not found in bindings", name);
	}
	ColumnBinding binding(index, column_index);
	return BindResult(
	    make_uniq<BoundLambdaRefExpression>(name, types[column_index], binding, lambda_ref.lambda_idx, depth));
}

unique_ptr<ParsedExpression> DummyBinding::ParamToArg(ColumnRefExpression &colref) {
	column_t column_index;
	if (!TryGetBindingIndex(colref.GetColumnName(), column_index)) {
		throw InternalException("Column %s not found in macro", colref.GetColumnName());
	}
	auto argument = (*arguments)[column_index]->Copy();
	argument->alias = colref.alias;
	return argument;
}

BindingAlias GetBindingAlias(const ColumnRefExpression &colref) {
	auto &parts = colref.column_names;
	switch (parts.size()) {
	case 2:
		return BindingAlias(parts[0]);
	case 3:
		return BindingAlias(parts[0], parts[1]);
	case 4:
		return BindingAlias(parts[0], parts[1], parts[2]);
	default:
		throw InternalException("Cannot get binding alias from column ref unless it has 2..4 entries");
	}
}

} // namespace vellum
