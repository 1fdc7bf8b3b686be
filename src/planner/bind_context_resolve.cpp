// Column resolution in a bind context: finding the binding a table alias or a column name refers
// to, turning qualified and positional references into column references, and the errors and
// suggestions of missing or ambiguous names.

#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/standard_entry.hpp"
#include "vellum/common/column_identifiers.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/expression/positional_reference_expression.hpp"
#include "vellum/planner/bind_context.hpp"

namespace vellum {

namespace {

//! The candidate rendered with exactly the qualifying parts the search gave.
std::string GetCandidateAlias(const BindingAlias &search_alias, const BindingAlias &candidate) {
	std::string result;
	if (!search_alias.GetCatalog().empty() && !candidate.GetCatalog().empty()) {
		result += candidate.GetCatalog() + ".";
	}
	if (!search_alias.GetSchema().empty() && !candidate.GetSchema().empty()) {
		result += candidate.GetSchema() + ".";
	}
	result += candidate.GetAlias();
	return result;
}

//! The shortest qualification of `a` that tells it apart from `b`.
std::string MinimumUniqueAlias(const BindingAlias &a, const BindingAlias &b) {
	if (!StringUtil::CIEquals(a.GetAlias(), b.GetAlias())) {
		return a.GetAlias();
	}
	if (StringUtil::CIEquals(a.GetSchema(), b.GetSchema())) {
		return a.ToString();
	}
	return a.GetSchema() + "." + a.GetAlias();
}

} // namespace

vector<reference<Binding>> BindContext::GetBindings(const BindingAlias &alias, ErrorData &out_error) {
	if (!alias.IsSet()) {
		throw InternalException("BindingAlias is not set");
	}
	vector<reference<Binding>> matching;
	for (auto &binding : bindings_list) {
		if (binding->alias.Matches(alias)) {
			matching.push_back(*binding);
		}
	}
	if (!matching.empty()) {
		return matching;
	}
	// only the error path pays for the candidate list
	vector<std::string> candidates;
	for (auto &binding : bindings_list) {
		candidates.push_back(GetCandidateAlias(alias, binding->alias));
	}
	auto key = GetCandidateAlias(alias, alias);
	auto ranked = StringUtil::TopNJaroWinkler(candidates, key);
	out_error = ErrorData(ExceptionType::BINDER,
	                      StringUtil::Format("Referenced table \"%s\" not found!%s", key,
	                                         StringUtil::CandidatesMessage(ranked, "Candidate tables")));
	return matching;
}

std::string BindContext::AmbiguityException(const BindingAlias &alias, const vector<reference<Binding>> &bindings) {
	std::string result = "(use: ";
	for (idx_t i = 0; i < bindings.size(); i++) {
		auto &current = bindings[i].get().alias;
		std::string minimum;
		bool duplicate = false;
		for (idx_t j = 0; j < bindings.size(); j++) {
			if (i == j) {
				continue;
			}
			auto &other = bindings[j].get().alias;
			auto unique_alias = MinimumUniqueAlias(current, other);
			if (unique_alias.size() > minimum.size()) {
				minimum = unique_alias;
			}
			if (current == other) {
				duplicate = true;
			}
		}
		if (duplicate) {
			result = "(duplicate alias \"" + alias.ToString() +
			         "\", explicitly alias one of the tables using \"AS my_alias\"";
		} else {
			result += minimum;
		}
		if (i + 1 < bindings.size()) {
			result += i + 2 == bindings.size() ? " or " : ", ";
		}
	}
	result += ")";
	return result;
}

optional_ptr<Binding> BindContext::GetBinding(const BindingAlias &alias, ErrorData &out_error) {
	auto matching = GetBindings(alias, out_error);
	if (matching.empty()) {
		return nullptr;
	}
	if (matching.size() > 1) {
		throw BinderException("Ambiguous reference to table \"%s\" %s", alias.ToString(),
		                      AmbiguityException(alias, matching));
	}
	return &matching[0].get();
}

optional_ptr<Binding> BindContext::GetBinding(const std::string &name, ErrorData &out_error) {
	return GetBinding(BindingAlias(name), out_error);
}

optional_ptr<Binding> BindContext::GetBinding(const BindingAlias &alias, const std::string &column_name,
                                              ErrorData &out_error) {
	auto matching = GetBindings(alias, out_error);
	if (matching.empty()) {
		return nullptr;
	}
	optional_ptr<Binding> result;
	for (auto &binding_ref : matching) {
		auto &binding = binding_ref.get();
		if (!binding.HasMatchingBinding(column_name)) {
			continue;
		}
		if (result) {
			// the use-list names every binding of the alias, with the column or not
			throw BinderException("Ambiguous reference to table \"%s\" %s", alias.ToString(),
			                      AmbiguityException(alias, matching));
		}
		result = &binding;
	}
	if (!result) {
		out_error = matching[0].get().ColumnNotFoundError(column_name);
	}
	return result;
}

optional_ptr<Binding> BindContext::GetMatchingBinding(const std::string &column_name) {
	optional_ptr<Binding> result;
	for (auto &binding_ptr : bindings_list) {
		auto &binding = *binding_ptr;
		// a merged USING column resolves through its set: its members do not compete
		if (GetUsingBinding(column_name, binding.alias)) {
			continue;
		}
		if (!binding.HasMatchingBinding(column_name)) {
			continue;
		}
		if (result) {
			throw BinderException("Ambiguous reference to column name \"%s\" (use: \"%s.%s\" or \"%s.%s\")",
			                      column_name, MinimumUniqueAlias(result->alias, binding.alias), column_name,
			                      MinimumUniqueAlias(binding.alias, result->alias), column_name);
		}
		result = &binding;
	}
	return result;
}

vector<reference<Binding>> BindContext::GetMatchingBindings(const std::string &column_name) {
	vector<reference<Binding>> result;
	for (auto &binding : bindings_list) {
		if (binding->HasMatchingBinding(column_name)) {
			result.push_back(*binding);
		}
	}
	return result;
}

vector<std::string> BindContext::GetSimilarBindings(const std::string &column_name) {
	vector<std::pair<std::string, double>> scores;
	for (auto &binding : bindings_list) {
		for (auto &name : binding->names) {
			auto score = StringUtil::SimilarityRating(name, column_name);
			if (GetMatchingBindings(name).size() > 1) {
				scores.emplace_back(binding->GetAlias() + "." + name, score);
			} else {
				scores.emplace_back(name, score);
			}
		}
	}
	return StringUtil::TopNStrings(scores, 5, 0.5);
}

std::string BindContext::GetActualColumnName(Binding &binding, const std::string &column_name) {
	column_t column_index;
	if (!binding.TryGetBindingIndex(column_name, column_index) || column_index >= binding.names.size()) {
		throw InternalException("Binding with name \"%s\" does not have a column named \"%s\"", binding.GetAlias(),
		                        column_name);
	}
	return binding.names[column_index];
}

std::string BindContext::GetActualColumnName(const BindingAlias &binding_alias, const std::string &column_name) {
	ErrorData error;
	auto binding = GetBinding(binding_alias, error);
	if (!binding) {
		throw InternalException("No binding with name \"%s\": %s", binding_alias.GetAlias(), error.RawMessage());
	}
	return GetActualColumnName(*binding, column_name);
}

BindResult BindContext::BindColumn(ColumnRefExpression &colref, idx_t depth) {
	if (!colref.IsQualified()) {
		throw InternalException("Could not bind alias \"%s\"!", colref.GetColumnName());
	}
	ErrorData error;
	auto binding = GetBinding(GetBindingAlias(colref), colref.GetColumnName(), error);
	if (!binding) {
		return BindResult(std::move(error));
	}
	return binding->Bind(colref, depth);
}

std::string BindContext::BindColumn(PositionalReferenceExpression &ref, std::string &table_name,
                                    std::string &column_name) {
	idx_t total_columns = 0;
	idx_t current_position = ref.index - 1;
	if (ref.index == 0 && !bindings_list.empty()) {
		table_name = bindings_list[0]->GetAlias();
		column_name = "rowid";
		return std::string();
	}
	for (auto &binding : bindings_list) {
		auto column_count = binding->names.size();
		if (ref.index > 0 && current_position < column_count) {
			table_name = binding->GetAlias();
			column_name = binding->names[current_position];
			return std::string();
		}
		current_position -= column_count;
		total_columns += column_count;
	}
	return StringUtil::Format("Positional reference %d out of range (total %d columns)", ref.index, total_columns);
}

unique_ptr<ColumnRefExpression> BindContext::PositionToColumn(PositionalReferenceExpression &ref) {
	std::string table_name, column_name;
	auto error = BindColumn(ref, table_name, column_name);
	if (!error.empty()) {
		throw BinderException(ref, "%s", error);
	}
	return make_uniq<ColumnRefExpression>(column_name, table_name);
}

unique_ptr<ParsedExpression> BindContext::CreateColumnReference(const std::string &catalog_name,
                                                                const std::string &schema_name,
                                                                const std::string &table_name,
                                                                const std::string &column_name,
                                                                ColumnBindType bind_type) {
	vector<std::string> names;
	if (!catalog_name.empty()) {
		names.push_back(catalog_name);
	}
	if (!schema_name.empty()) {
		names.push_back(schema_name);
	}
	names.push_back(table_name);
	names.push_back(column_name);
	auto result = make_uniq<ColumnRefExpression>(std::move(names));

	// a failed lookup is no error here: the reference is returned as built
	ErrorData error;
	auto binding = GetBinding(BindingAlias(catalog_name, schema_name, table_name), column_name, error);
	if (!binding) {
		return std::move(result);
	}
	auto column_index = binding->GetBindingIndex(column_name);
	if (bind_type == ColumnBindType::EXPAND_GENERATED && binding->binding_type == BindingType::TABLE &&
	    !IsVirtualColumn(column_index)) {
		auto entry = binding->GetStandardEntry();
		if (entry && entry->type == CatalogType::TABLE_ENTRY) {
			auto &table = entry->Cast<TableCatalogEntry>();
			if (table.GetColumn(LogicalIndex(column_index)).Generated()) {
				return ExpandGeneratedColumn(binding->Cast<TableBinding>(), column_name);
			}
		}
	}
	if (column_index < binding->names.size() && binding->names[column_index] != column_name) {
		// the result column carries the name as declared
		result->alias = binding->names[column_index];
	}
	return std::move(result);
}

unique_ptr<ParsedExpression> BindContext::CreateColumnReference(const std::string &schema_name,
                                                                const std::string &table_name,
                                                                const std::string &column_name,
                                                                ColumnBindType bind_type) {
	return CreateColumnReference(std::string(), schema_name, table_name, column_name, bind_type);
}

unique_ptr<ParsedExpression> BindContext::CreateColumnReference(const std::string &table_name,
                                                                const std::string &column_name,
                                                                ColumnBindType bind_type) {
	return CreateColumnReference(std::string(), std::string(), table_name, column_name, bind_type);
}

unique_ptr<ParsedExpression> BindContext::CreateColumnReference(const BindingAlias &table_alias,
                                                                const std::string &column_name,
                                                                ColumnBindType bind_type) {
	return CreateColumnReference(table_alias.GetCatalog(), table_alias.GetSchema(), table_alias.GetAlias(),
	                             column_name, bind_type);
}

} // namespace vellum
