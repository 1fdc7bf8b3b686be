#include "vellum/function/scalar_macro_function.hpp"

#include "vellum/common/string_util.hpp"
#include "vellum/parser/expression/column_ref_expression.hpp"
#include "vellum/parser/parsed_expression_iterator.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

namespace {

//! A body bound once carries the binder's qualification of its parameters
//! ("0_macro_parameters..." .name); the printed body shows the names alone.
void RemoveQualificationRecursive(unique_ptr<ParsedExpression> &expression) {
	ParsedExpressionIterator::VisitExpressionClassMutable(
	    expression, ExpressionClass::COLUMN_REF, [](unique_ptr<ParsedExpression> &node) {
		    auto &column_ref = node->Cast<ColumnRefExpression>();
		    auto &names = column_ref.column_names;
		    if (names.size() == 2 && StringUtil::Contains(names[0], "0_macro_parameters")) {
			    names.erase(names.begin());
		    }
	    });
}

} // namespace

ScalarMacroFunction::ScalarMacroFunction() : MacroFunction(MacroType::SCALAR_MACRO) {}

ScalarMacroFunction::ScalarMacroFunction(unique_ptr<ParsedExpression> expression)
    : MacroFunction(MacroType::SCALAR_MACRO), expression(std::move(expression)) {}

ScalarMacroFunction::~ScalarMacroFunction() = default;

unique_ptr<MacroFunction> ScalarMacroFunction::Copy() const {
	auto result = make_uniq<ScalarMacroFunction>(expression->Copy());
	CopyProperties(*result);
	return std::move(result);
}

std::string ScalarMacroFunction::ToSQL() const {
	auto body = expression->Copy();
	RemoveQualificationRecursive(body);
	return MacroFunction::ToSQL() + "(" + body->ToString() + ")";
}

} // namespace vellum
