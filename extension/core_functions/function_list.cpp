#include "core_functions/function_list.hpp"

#include "core_functions/aggregate/algebraic_functions.hpp"
#include "core_functions/aggregate/distributive_functions.hpp"

namespace vellum {

namespace {

#define VELLUM_AGGREGATE_FUNCTION(NAME, ALIAS_OF, PARAMETERS, DESCRIPTION, EXAMPLE, CATEGORIES, GETTER)               \
	{ NAME, ALIAS_OF, PARAMETERS, DESCRIPTION, EXAMPLE, CATEGORIES, nullptr, nullptr, GETTER, nullptr }
#define VELLUM_AGGREGATE_FUNCTION_SET(NAME, ALIAS_OF, PARAMETERS, DESCRIPTION, EXAMPLE, CATEGORIES, GETTER)           \
	{ NAME, ALIAS_OF, PARAMETERS, DESCRIPTION, EXAMPLE, CATEGORIES, nullptr, nullptr, nullptr, GETTER }
#define VELLUM_FUNCTION_LIST_END                                                                                       \
	{ nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr }

// Sorted by name in byte order. The rows of the functions that are built; the others join as
// their functions arrive (the library's README lists them).
const StaticFunctionDefinition CORE_FUNCTIONS[] = {
    VELLUM_AGGREGATE_FUNCTION_SET("avg", "avg", "x", "Calculates the average value for all tuples in x.", "avg(A)", "",
                                  AvgFun::GetFunctions),
    VELLUM_AGGREGATE_FUNCTION("bool_and", "bool_and", "arg",
                              "Returns TRUE if every input value is TRUE, otherwise FALSE.", "bool_and(A)", "",
                              BoolAndFun::GetFunction),
    VELLUM_AGGREGATE_FUNCTION("bool_or", "bool_or", "arg", "Returns TRUE if any input value is TRUE, otherwise FALSE.",
                              "bool_or(A)", "", BoolOrFun::GetFunction),
    VELLUM_AGGREGATE_FUNCTION("count_if", "count_if", "arg",
                              "Counts the total number of TRUE values for a boolean column", "count_if(A)", "",
                              CountIfFun::GetFunction),
    VELLUM_AGGREGATE_FUNCTION("countif", "count_if", "arg",
                              "Counts the total number of TRUE values for a boolean column", "count_if(A)", "",
                              CountIfFun::GetFunction),
    VELLUM_AGGREGATE_FUNCTION("favg", "favg", "x",
                              "Calculates the average using a more accurate floating point summation (Kahan Sum)",
                              "favg(A)", "", FAvgFun::GetFunction),
    VELLUM_AGGREGATE_FUNCTION("fsum", "kahan_sum", "arg",
                              "Calculates the sum using a more accurate floating point summation (Kahan Sum).",
                              "kahan_sum(A)", "", KahanSumFun::GetFunction),
    VELLUM_AGGREGATE_FUNCTION("kahan_sum", "kahan_sum", "arg",
                              "Calculates the sum using a more accurate floating point summation (Kahan Sum).",
                              "kahan_sum(A)", "", KahanSumFun::GetFunction),
    VELLUM_AGGREGATE_FUNCTION_SET("mean", "avg", "x", "Calculates the average value for all tuples in x.", "avg(A)",
                                  "", AvgFun::GetFunctions),
    VELLUM_AGGREGATE_FUNCTION("product", "product", "arg", "Calculates the product of all tuples in arg.",
                              "product(A)", "", ProductFun::GetFunction),
    VELLUM_AGGREGATE_FUNCTION_SET("sum", "sum", "arg", "Calculates the sum value for all tuples in arg.", "sum(A)", "",
                                  SumFun::GetFunctions),
    VELLUM_AGGREGATE_FUNCTION_SET(
        "sum_no_overflow", "sum_no_overflow", "arg",
        "Internal only. Calculates the sum value for all tuples in arg without overflow checks.",
        "sum_no_overflow(A)", "", SumNoOverflowFun::GetFunctions),
    VELLUM_AGGREGATE_FUNCTION("sumkahan", "kahan_sum", "arg",
                              "Calculates the sum using a more accurate floating point summation (Kahan Sum).",
                              "kahan_sum(A)", "", KahanSumFun::GetFunction),
    VELLUM_FUNCTION_LIST_END};

#undef VELLUM_AGGREGATE_FUNCTION
#undef VELLUM_AGGREGATE_FUNCTION_SET
#undef VELLUM_FUNCTION_LIST_END

} // namespace

const StaticFunctionDefinition *CoreFunctionList::GetFunctionList() {
	return CORE_FUNCTIONS;
}

} // namespace vellum
