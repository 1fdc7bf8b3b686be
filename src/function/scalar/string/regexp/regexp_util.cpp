#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/function/scalar/regexp.hpp"
#include "vellum/planner/expression.hpp"

namespace vellum {

namespace regexp_util {

void ParseRegexOptions(const std::string &options, re2::RE2::Options &result, bool *global_replace) {
	for (auto option : options) {
		switch (option) {
		case 'c':
			result.set_case_sensitive(true);
			break;
		case 'i':
			result.set_case_sensitive(false);
			break;
		case 'l':
			result.set_literal(true);
			break;
		case 'm':
		case 'n':
		case 'p':
			result.set_dot_nl(false);
			break;
		case 's':
			result.set_dot_nl(true);
			break;
		case 'g':
			if (!global_replace) {
				throw InvalidInputException("Option 'g' (global replace) is only valid for regexp_replace");
			}
			*global_replace = true;
			break;
		case ' ':
		case '\t':
		case '\n':
			break;
		default:
			throw InvalidInputException("Unrecognized Regex option %c", option);
		}
	}
}

void ParseRegexOptions(ClientContext &context, Expression &expr, re2::RE2::Options &target, bool *global_replace) {
	if (expr.HasParameter()) {
		throw ParameterNotResolvedException();
	}
	if (!expr.IsFoldable()) {
		throw InvalidInputException("Regex options field must be a constant");
	}
	auto options = ExpressionExecutor::EvaluateScalar(context, expr);
	if (options.IsNull()) {
		throw InvalidInputException("Regex options field must not be NULL");
	}
	if (options.type().id() != LogicalTypeId::VARCHAR) {
		throw InvalidInputException("Regex options field must be a string");
	}
	ParseRegexOptions(StringValue::Get(options), target, global_replace);
}

bool TryParseConstantPattern(ClientContext &context, Expression &expr, std::string &constant_string) {
	if (!expr.IsFoldable()) {
		return false;
	}
	auto pattern = ExpressionExecutor::EvaluateScalar(context, expr);
	if (pattern.IsNull() || pattern.type().id() != LogicalTypeId::VARCHAR) {
		return false;
	}
	constant_string = StringValue::Get(pattern);
	return true;
}

} // namespace regexp_util

namespace {

bool OptionsEqual(const re2::RE2::Options &left, const re2::RE2::Options &right) {
	return left.encoding() == right.encoding() && left.posix_syntax() == right.posix_syntax() &&
	       left.longest_match() == right.longest_match() && left.log_errors() == right.log_errors() &&
	       left.max_mem() == right.max_mem() && left.literal() == right.literal() &&
	       left.never_nl() == right.never_nl() && left.dot_nl() == right.dot_nl() &&
	       left.never_capture() == right.never_capture() && left.case_sensitive() == right.case_sensitive() &&
	       left.perl_classes() == right.perl_classes() && left.word_boundary() == right.word_boundary() &&
	       left.one_line() == right.one_line();
}

} // namespace

RegexpBaseBindData::RegexpBaseBindData() : constant_pattern(false) {}

RegexpBaseBindData::RegexpBaseBindData(re2::RE2::Options options_p, std::string constant_string_p,
                                       bool constant_pattern_p)
    : options(options_p), constant_string(std::move(constant_string_p)), constant_pattern(constant_pattern_p) {}

RegexpBaseBindData::~RegexpBaseBindData() = default;

bool RegexpBaseBindData::Equals(const FunctionData &other_p) const {
	auto &other = other_p.Cast<RegexpBaseBindData>();
	return constant_pattern == other.constant_pattern && constant_string == other.constant_string &&
	       OptionsEqual(options, other.options);
}

RegexpExtractBindData::RegexpExtractBindData(re2::RE2::Options options, std::string constant_string,
                                             bool constant_pattern, std::string group_string_p)
    : RegexpBaseBindData(options, std::move(constant_string), constant_pattern),
      group_string(std::move(group_string_p)), rewrite(group_string) {}

unique_ptr<FunctionData> RegexpExtractBindData::Copy() const {
	return make_uniq<RegexpExtractBindData>(options, constant_string, constant_pattern, group_string);
}

bool RegexpExtractBindData::Equals(const FunctionData &other_p) const {
	auto &other = other_p.Cast<RegexpExtractBindData>();
	return RegexpBaseBindData::Equals(other_p) && group_string == other.group_string;
}

RegexStringPieceArgs::~RegexStringPieceArgs() {
	if (group_buffer) {
		Allocator::DefaultAllocator().FreeData(reinterpret_cast<data_ptr_t>(group_buffer),
		                                       capacity * sizeof(re2::StringPiece));
	}
}

void RegexStringPieceArgs::SetSize(idx_t group_count) {
	size = group_count;
	if (capacity >= size + 1) {
		return;
	}
	auto &allocator = Allocator::DefaultAllocator();
	if (group_buffer) {
		allocator.FreeData(reinterpret_cast<data_ptr_t>(group_buffer), capacity * sizeof(re2::StringPiece));
		group_buffer = nullptr;
	}
	capacity = size + 1;
	auto memory = allocator.AllocateData(capacity * sizeof(re2::StringPiece));
	group_buffer = reinterpret_cast<re2::StringPiece *>(memory);
	for (idx_t i = 0; i < capacity; i++) {
		new (group_buffer + i) re2::StringPiece();
	}
}

RegexLocalState::RegexLocalState(const RegexpBaseBindData &info, bool extract_all)
    : compiled_pattern(info.constant_string, info.options) {
	if (!compiled_pattern.ok()) {
		throw InvalidInputException(compiled_pattern.error());
	}
	if (extract_all) {
		auto group_count = compiled_pattern.NumberOfCapturingGroups();
		if (group_count != -1) {
			group_buffer.SetSize(static_cast<idx_t>(group_count));
		}
	}
}

RegexLocalState::~RegexLocalState() = default;

} // namespace vellum
