#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/grammar/utility_nodes.hpp"
#include "vellum/parser/statement/explain_statement.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

ExplainFormat ParseFormat(const Value &value) {
	if (value.type().id() != LogicalTypeId::VARCHAR) {
		throw InvalidInputException("Expected a string as argument to FORMAT");
	}
	static const struct {
		const char *name;
		ExplainFormat format;
	} formats[] = {{"default", ExplainFormat::DEFAULT}, {"text", ExplainFormat::TEXT},
	               {"json", ExplainFormat::JSON},       {"html", ExplainFormat::HTML},
	               {"graphviz", ExplainFormat::GRAPHVIZ}, {"yaml", ExplainFormat::YAML}};
	auto text = StringValue::Get(value);
	for (auto &entry : formats) {
		if (StringUtil::CIEquals(text, entry.name)) {
			return entry.format;
		}
	}
	throw InvalidInputException("\"%s\" is not a valid FORMAT argument, valid options are: %s", text,
	                            "yaml, graphviz, html, json, text, default");
}

} // namespace

unique_ptr<ExplainStatement> Transformer::TransformExplain(PNExplainStmt &stmt) {
	auto explain_type = ExplainType::EXPLAIN_STANDARD;
	auto explain_format = ExplainFormat::DEFAULT;
	bool format_given = false;
	for (auto cell = list_head(stmt.options); cell; cell = cell->next) {
		auto &option = *static_cast<PNDefElem *>(cell->data);
		auto name = StringUtil::Lower(option.option_name);
		if (name == "analyze") {
			explain_type = ExplainType::EXPLAIN_ANALYZE;
		} else if (name == "format") {
			if (!option.arg) {
				continue;
			}
			if (format_given) {
				throw InvalidInputException("FORMAT can not be provided more than once");
			}
			format_given = true;
			Value value;
			if (NodeTag(option.arg) == T_String) {
				value = Value(ValueText(option.arg));
			} else {
				auto expression = TransformExpression(*option.arg);
				value = expression->Cast<ConstantExpression>().value;
			}
			explain_format = ParseFormat(value);
		} else {
			throw NotImplementedException("Unimplemented explain type: %s", name);
		}
	}
	return make_uniq<ExplainStatement>(TransformStatement(*stmt.query), explain_type, explain_format);
}

} // namespace vellum
