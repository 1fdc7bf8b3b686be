#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/execution/expression_executor_state.hpp"
#include "vellum/function/scalar/regexp.hpp"
#include "vellum/function/scalar/string_functions.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"

namespace vellum {

namespace {

using re2::RE2;
using re2::StringPiece;

//! One search step from *startpos: true on a match, whose pieces are in groups[0 .. group_count].
//! A non-empty match resumes at its end; an empty one at the next code-point boundary, so that
//! no step stops inside a UTF-8 sequence and an empty match at the end moves past it.
bool ExtractAll(const StringPiece &input, const RE2 &pattern, idx_t *startpos, StringPiece *groups, idx_t group_count) {
	if (!pattern.Match(input, *startpos, input.size(), RE2::UNANCHORED, groups, static_cast<int>(group_count + 1))) {
		return false;
	}
	auto match_end = static_cast<idx_t>(groups[0].data() + groups[0].size() - input.data());
	if (match_end == *startpos) {
		idx_t next = *startpos + 1;
		while (next < input.size() && (static_cast<unsigned char>(input[next]) & 0xC0) == 0x80) {
			next++;
		}
		*startpos = next;
	} else {
		*startpos = match_end;
	}
	return true;
}

//! Fills the row's list entry with group `group` of every match and appends the elements to
//! the list's child. The elements refer to the input's own bytes.
void ExtractSingleTuple(const string_t &string, const RE2 &pattern, int32_t group, RegexStringPieceArgs &args,
                        Vector &result, idx_t row) {
	auto &child = ListVector::GetEntry(result);
	if (child.GetVectorType() != VectorType::FLAT_VECTOR || child.GetType().id() != LogicalTypeId::VARCHAR) {
		throw InternalException("regexp_extract_all needs a flat VARCHAR child to append to");
	}
	auto list_entries = FlatVector::GetData<list_entry_t>(result);
	idx_t current_size = ListVector::GetListSize(result);
	idx_t capacity = ListVector::GetListCapacity(result);
	list_entries[row].offset = current_size;
	if (group < 0) {
		list_entries[row].length = 0;
		return;
	}
	auto child_data = FlatVector::GetData<string_t>(child);
	StringPiece input(string.GetData(), string.GetSize());
	idx_t startpos = 0;
	for (idx_t match = 0; ExtractAll(input, pattern, &startpos, args.group_buffer, args.size); match++) {
		if (match == 0 && static_cast<idx_t>(group) > args.size) {
			throw InvalidInputException("Pattern has %d groups. Cannot access group %d", args.size, group);
		}
		if (current_size + 1 >= capacity) {
			ListVector::Reserve(result, capacity * 2);
			capacity = ListVector::GetListCapacity(result);
			child_data = FlatVector::GetData<string_t>(ListVector::GetEntry(result));
		}
		auto &piece = args.group_buffer[group];
		auto &child_validity = FlatVector::Validity(ListVector::GetEntry(result));
		if (piece.empty()) {
			child_data[current_size] = string_t();
			if (piece.data() == nullptr) {
				// the group took no part in the match
				child_validity.SetInvalid(current_size);
			} else if (!child_validity.AllValid()) {
				child_validity.SetValid(current_size);
			}
		} else {
			child_data[current_size] = string_t(piece.data(), static_cast<uint32_t>(piece.size()));
			if (!child_validity.AllValid()) {
				child_validity.SetValid(current_size);
			}
		}
		current_size++;
		if (startpos > input.size()) {
			break;
		}
	}
	list_entries[row].length = current_size - list_entries[row].offset;
	ListVector::SetListSize(result, current_size);
}

struct RegexpExtractAll {
	static unique_ptr<FunctionData> Bind(ClientContext &context, ScalarFunction &bound_function,
	                                     vector<unique_ptr<Expression>> &arguments) {
		RE2::Options options;
		std::string constant_string;
		bool constant_pattern = regexp_util::TryParseConstantPattern(context, *arguments[1], constant_string);
		if (arguments.size() > 3) {
			regexp_util::ParseRegexOptions(context, *arguments[3], options);
		}
		return make_uniq<RegexpExtractBindData>(options, std::move(constant_string), constant_pattern, std::string());
	}

	static unique_ptr<FunctionLocalState> InitLocalState(ExpressionState &state, const BoundFunctionExpression &expr,
	                                                     FunctionData *bind_data) {
		auto &info = bind_data->Cast<RegexpBaseBindData>();
		if (!info.constant_pattern) {
			return nullptr;
		}
		return make_uniq<RegexLocalState>(info, true);
	}

	static void Execute(DataChunk &args, ExpressionState &state, Vector &result);
};

void SetNullRow(Vector &result, idx_t row) {
	auto list_entries = FlatVector::GetData<list_entry_t>(result);
	list_entries[row].offset = ListVector::GetListSize(result);
	list_entries[row].length = 0;
	FlatVector::SetNull(result, row, true);
}

void RegexpExtractAll::Execute(DataChunk &args, ExpressionState &state, Vector &result) {
	auto &expr = state.expr.Cast<BoundFunctionExpression>();
	auto &info = expr.bind_data->Cast<RegexpBaseBindData>();
	auto &strings = args.columns[0];
	auto &patterns = args.columns[1];
	UnifiedVectorFormat string_format;
	UnifiedVectorFormat pattern_format;
	UnifiedVectorFormat group_format;
	strings.ToUnifiedFormat(args.RowCount(), string_format);
	patterns.ToUnifiedFormat(args.RowCount(), pattern_format);
	const bool has_group = args.ColumnCount() > 2;
	if (has_group) {
		args.columns[2].ToUnifiedFormat(args.RowCount(), group_format);
	}

	result.SetVectorType(VectorType::FLAT_VECTOR);
	FlatVector::Validity(result).Reset(std::max<idx_t>(args.RowCount(), DEFAULT_VECTOR_CAPACITY));
	ListVector::SetListSize(result, 0);
	ListVector::Reserve(result, DEFAULT_VECTOR_CAPACITY);
	// the elements point into the input strings, which must live as long as the result
	StringVector::AddHeapReference(ListVector::GetEntry(result), strings);

	bool all_constant = true;
	for (auto &column : args.columns) {
		all_constant = all_constant && column.GetVectorType() == VectorType::CONSTANT_VECTOR;
	}
	const idx_t count = all_constant ? 1 : args.RowCount();

	optional_ptr<RegexLocalState> local_state;
	unique_ptr<RE2> row_pattern;
	RegexStringPieceArgs row_groups;
	if (info.constant_pattern) {
		auto function_state = ExecuteFunctionState::GetFunctionState(state);
		if (!function_state) {
			throw InternalException("regexp_extract_all with a constant pattern has no local state");
		}
		local_state = &function_state->Cast<RegexLocalState>();
	}
	auto string_data = UnifiedVectorFormat::GetData<string_t>(string_format);
	auto pattern_data = UnifiedVectorFormat::GetData<string_t>(pattern_format);
	for (idx_t row = 0; row < count; row++) {
		if (!info.constant_pattern) {
			auto pattern_index = pattern_format.sel->GetIndex(row);
			if (!pattern_format.validity.RowIsValid(pattern_index)) {
				SetNullRow(result, row);
				continue;
			}
			// nothing is cached between rows: every row's pattern is compiled and checked,
			// before its string and group are looked at
			auto &pattern_text = pattern_data[pattern_index];
			row_pattern = make_uniq<RE2>(StringPiece(pattern_text.GetData(), pattern_text.GetSize()), info.options);
			auto group_count = row_pattern->NumberOfCapturingGroups();
			if (group_count == -1) {
				throw InvalidInputException("Pattern failed to parse, error: '%s'", row_pattern->error());
			}
			row_groups.SetSize(static_cast<idx_t>(group_count));
		}
		auto string_index = string_format.sel->GetIndex(row);
		if (!string_format.validity.RowIsValid(string_index)) {
			SetNullRow(result, row);
			continue;
		}
		int32_t group = 0;
		if (has_group) {
			auto group_index = group_format.sel->GetIndex(row);
			if (!group_format.validity.RowIsValid(group_index)) {
				SetNullRow(result, row);
				continue;
			}
			group = UnifiedVectorFormat::GetData<int32_t>(group_format)[group_index];
		}
		auto &pattern = info.constant_pattern ? local_state->compiled_pattern : *row_pattern;
		auto &groups = info.constant_pattern ? local_state->group_buffer : row_groups;
		ExtractSingleTuple(string_data[string_index], pattern, group, groups, result, row);
	}
	if (all_constant) {
		result.SetVectorType(VectorType::CONSTANT_VECTOR);
	}
}

ScalarFunction ExtractAllOverload(vector<LogicalType> arguments) {
	ScalarFunction function(std::move(arguments), LogicalType::LIST(LogicalType::VARCHAR), RegexpExtractAll::Execute,
	                        RegexpExtractAll::Bind, nullptr, nullptr, RegexpExtractAll::InitLocalState);
	function.null_handling = FunctionNullHandling::SPECIAL_HANDLING;
	return function;
}

} // namespace

ScalarFunctionSet RegexpExtractAllFun::GetFunctions() {
	ScalarFunctionSet set("regexp_extract_all");
	set.AddFunction(ExtractAllOverload({LogicalType::VARCHAR, LogicalType::VARCHAR}));
	set.AddFunction(ExtractAllOverload({LogicalType::VARCHAR, LogicalType::VARCHAR, LogicalType::INTEGER}));
	set.AddFunction(
	    ExtractAllOverload({LogicalType::VARCHAR, LogicalType::VARCHAR, LogicalType::INTEGER, LogicalType::VARCHAR}));
	return set;
}

} // namespace vellum
