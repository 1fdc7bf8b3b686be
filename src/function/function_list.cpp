#include "vellum/function/function_list.hpp"

#include "vellum/catalog/catalog.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/function/aggregate/count.hpp"
#include "vellum/function/aggregate/first.hpp"
#include "vellum/function/aggregate/minmax.hpp"
#include "vellum/function/scalar/generic_functions.hpp"
#include "vellum/function/scalar/operators.hpp"
#include "vellum/main/extension/extension_loader.hpp"
#include "vellum/parser/parsed_data/create_aggregate_function_info.hpp"
#include "vellum/parser/parsed_data/create_scalar_function_info.hpp"

namespace vellum {

namespace {

#define VELLUM_SCALAR_FUNCTION_SET(NAME, ALIAS_OF, GETTER)                                                             \
	{ NAME, ALIAS_OF, "", "", "", "", nullptr, GETTER, nullptr, nullptr }
#define VELLUM_AGGREGATE_FUNCTION(NAME, PARAMETERS, DESCRIPTION, EXAMPLE, GETTER)                                      \
	{ NAME, NAME, PARAMETERS, DESCRIPTION, EXAMPLE, "", nullptr, nullptr, GETTER, nullptr }
#define VELLUM_AGGREGATE_FUNCTION_SET(NAME, PARAMETERS, DESCRIPTION, EXAMPLE, GETTER)                                  \
	{ NAME, NAME, PARAMETERS, DESCRIPTION, EXAMPLE, "", nullptr, nullptr, nullptr, GETTER }
#define VELLUM_SCALAR_FUNCTION(NAME, ALIAS_OF, PARAMETERS, DESCRIPTION, EXAMPLE, CATEGORIES, GETTER)                   \
	{ NAME, ALIAS_OF, PARAMETERS, DESCRIPTION, EXAMPLE, CATEGORIES, GETTER, nullptr, nullptr, nullptr }
#define VELLUM_AGGREGATE_FUNCTION_SET_ALIAS(NAME, ALIAS_OF, PARAMETERS, DESCRIPTION, EXAMPLE, GETTER)                  \
	{ NAME, ALIAS_OF, PARAMETERS, DESCRIPTION, EXAMPLE, "", nullptr, nullptr, nullptr, GETTER }
#define VELLUM_FUNCTION_LIST_END                                                                                       \
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr }

// Sorted by name in byte order. So far the rows of the functions that are built; the others
// join as their functions arrive.
const StaticFunctionDefinition INTERNAL_FUNCTIONS[] = {
    VELLUM_SCALAR_FUNCTION_SET("%", "%", OperatorModuloFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("*", "*", OperatorMultiplyFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("+", "+", OperatorAddFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("-", "-", OperatorSubtractFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("/", "/", OperatorFloatDivideFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("//", "//", OperatorIntegerDivideFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("add", "+", OperatorAddFun::GetFunctions),
    VELLUM_AGGREGATE_FUNCTION_SET("any_value", "arg",
                                  "Returns the first non-NULL value from arg. This function is affected by ordering.",
                                  "", AnyValueFun::GetFunctions),
    VELLUM_AGGREGATE_FUNCTION_SET_ALIAS(
        "arbitrary", "first", "arg",
        "Returns the first value (NULL or non-NULL) from arg. This function is affected by ordering.", "first(A)",
        FirstFun::GetFunctions),
    VELLUM_AGGREGATE_FUNCTION_SET("count", "arg", "Returns the number of non-NULL values in arg.", "count(A)",
                                  CountFun::GetFunctions),
    VELLUM_AGGREGATE_FUNCTION("count_star", "", "", "", CountStarFun::GetFunction),
    VELLUM_SCALAR_FUNCTION("create_sort_key", "create_sort_key", "parameters...",
                           "Constructs a binary-comparable sort key based on a set of input parameters and sort "
                           "qualifiers",
                           "", "", CreateSortKeyFun::GetFunction),
    VELLUM_SCALAR_FUNCTION_SET("divide", "//", OperatorIntegerDivideFun::GetFunctions),
    VELLUM_AGGREGATE_FUNCTION_SET(
        "first", "arg", "Returns the first value (NULL or non-NULL) from arg. This function is affected by ordering.",
        "first(A)", FirstFun::GetFunctions),
    VELLUM_AGGREGATE_FUNCTION_SET("last", "arg",
                                  "Returns the last value of a column. This function is affected by ordering.",
                                  "last(A)", LastFun::GetFunctions),
    VELLUM_AGGREGATE_FUNCTION_SET("max", "arg", "Returns the maximum value present in arg.", "max(A)",
                                  MaxFun::GetFunctions),
    VELLUM_AGGREGATE_FUNCTION_SET("min", "arg", "Returns the minimum value present in arg.", "min(A)",
                                  MinFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("mod", "%", OperatorModuloFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("multiply", "*", OperatorMultiplyFun::GetFunctions),
    VELLUM_SCALAR_FUNCTION_SET("subtract", "-", OperatorSubtractFun::GetFunctions),
    VELLUM_FUNCTION_LIST_END};

#undef VELLUM_SCALAR_FUNCTION_SET
#undef VELLUM_AGGREGATE_FUNCTION
#undef VELLUM_AGGREGATE_FUNCTION_SET
#undef VELLUM_SCALAR_FUNCTION
#undef VELLUM_AGGREGATE_FUNCTION_SET_ALIAS
#undef VELLUM_FUNCTION_LIST_END

//! Whether a name starts with something other than an ASCII letter (operators, internal
//! names beginning with an underscore).
bool StartsWithNonLetter(const std::string &name) {
	if (name.empty()) {
		return false;
	}
	const char first = name[0];
	return !((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'));
}

//! The text for variant `index`: its own when the counts match, the only one when there is
//! one, none when there are none.
const std::string *TextForVariant(const vector<std::string> &texts, idx_t index, idx_t variant_count, const char *what,
                                  const char *function_name) {
	if (texts.size() == variant_count) {
		return &texts[index];
	}
	if (texts.size() == 1) {
		return &texts[0];
	}
	if (!texts.empty()) {
		throw InternalException("Incorrect number of function %s for function '%s'", what, function_name);
	}
	return nullptr;
}

//! The examples of a variant as the row's name should show them: examples written with the
//! canonical name are rewritten to start with an alias's own name.
vector<std::string> SelectExamples(const vector<std::string> &candidates, const std::string &name,
                                   const std::string &alias_of) {
	vector<std::string> result;
	for (auto &candidate : candidates) {
		if (StringUtil::StartsWith(candidate, name) ||
		    (StartsWithNonLetter(name) && StringUtil::Contains(candidate, name))) {
			result.push_back(candidate);
		}
	}
	if (result.empty() && !alias_of.empty() && !StartsWithNonLetter(name) && !StartsWithNonLetter(alias_of)) {
		for (auto &candidate : candidates) {
			if (StringUtil::StartsWith(candidate, alias_of)) {
				result.push_back(name + candidate.substr(alias_of.size()));
			}
		}
	}
	if (result.empty()) {
		result = candidates;
	}
	return result;
}

FunctionDescription DescribeVariant(const StaticFunctionDefinition &function, const std::string &variant) {
	FunctionDescription description;
	if (variant.empty()) {
		return description;
	}
	for (auto &parameter : StringUtil::SplitWithParentheses(variant, ',')) {
		auto texts = StringUtil::Split(parameter, "::");
		if (texts.empty()) {
			texts.push_back(parameter);
		}
		if (texts.size() == 1) {
			description.parameter_names.push_back(texts[0]);
			description.parameter_types.push_back(LogicalType::ANY);
		} else if (texts.size() == 2) {
			// Type texts are parsed by the configuration's type parser, which the settings
			// bring; no registered row carries one yet.
			throw NotImplementedException("parsing the parameter type \"%s\" of function '%s' is not implemented yet",
			                              texts[1], function.name);
		} else {
			throw InternalException("Ill formed function variant for function '%s'", function.name);
		}
	}
	return description;
}

//! Fills the create record of one row from its texts.
void FillRow(const StaticFunctionDefinition &row, OnCreateConflict on_conflict, CreateFunctionInfo &info) {
	info.internal = true;
	info.alias_of = row.alias_of;
	info.on_conflict = on_conflict;
	FillFunctionDescriptions(row, info);
}

//! Builds the create record of every row of a table, up to its terminator row, and hands it
//! to `create` (a callable taking a CreateScalarFunctionInfo or a CreateAggregateFunctionInfo).
template <class CREATE>
void RegisterRows(const StaticFunctionDefinition *table, OnCreateConflict on_conflict, CREATE &&create) {
	for (auto row = table; row->name; row++) {
		if (row->get_function || row->get_function_set) {
			ScalarFunctionSet set;
			if (row->get_function) {
				set.AddFunction(row->get_function());
			} else {
				set = row->get_function_set();
			}
			set.name = row->name;
			CreateScalarFunctionInfo info(std::move(set));
			FillRow(*row, on_conflict, info);
			create(info);
		} else if (row->get_aggregate_function || row->get_aggregate_function_set) {
			AggregateFunctionSet set;
			if (row->get_aggregate_function) {
				set.AddFunction(row->get_aggregate_function());
			} else {
				set = row->get_aggregate_function_set();
			}
			set.name = row->name;
			CreateAggregateFunctionInfo info(std::move(set));
			FillRow(*row, on_conflict, info);
			create(info);
		} else {
			throw InternalException("Do not know how to register function of this type");
		}
	}
}

} // namespace

const StaticFunctionDefinition *FunctionList::GetInternalFunctionList() {
	return INTERNAL_FUNCTIONS;
}

void FunctionList::RegisterFunctions(Catalog &catalog, CatalogTransaction transaction) {
	RegisterRows(GetInternalFunctionList(), OnCreateConflict::ERROR_ON_CONFLICT,
	             [&](CreateFunctionInfo &info) { catalog.CreateFunction(transaction, info); });
}

void FunctionList::RegisterExtensionFunctions(ExtensionLoader &loader, const StaticFunctionDefinition *table) {
	RegisterRows(table, OnCreateConflict::ALTER_ON_CONFLICT,
	             [&](auto &info) { loader.RegisterFunction(std::move(info)); });
}

void FillFunctionDescriptions(const StaticFunctionDefinition &function, CreateFunctionInfo &info) {
	auto variants = StringUtil::Split(function.parameters, '\x01');
	auto descriptions = StringUtil::Split(function.description, '\x01');
	auto examples = StringUtil::Split(function.example, '\x01');
	auto categories = StringUtil::Split(function.categories, '\x01');
	if (variants.empty()) {
		variants.emplace_back();
	}
	for (idx_t i = 0; i < variants.size(); i++) {
		auto description = DescribeVariant(function, variants[i]);
		auto text = TextForVariant(descriptions, i, variants.size(), "descriptions", function.name);
		if (text) {
			description.description = *text;
		}
		auto example = TextForVariant(examples, i, variants.size(), "examples", function.name);
		if (example) {
			description.examples = SelectExamples(StringUtil::Split(*example, '\x02'), function.name, info.alias_of);
		}
		if (i < categories.size()) {
			description.categories = StringUtil::Split(categories[i], ',');
		} else if (categories.size() == 1) {
			description.categories = StringUtil::Split(categories[0], ',');
		}
		info.descriptions.push_back(std::move(description));
	}
}

} // namespace vellum
