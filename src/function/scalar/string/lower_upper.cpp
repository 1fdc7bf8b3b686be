#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/utf8proc_wrapper.hpp"
#include "vellum/common/vector_operations/unary_executor.hpp"
#include "vellum/function/scalar/string/case_conversion.hpp"
#include "vellum/function/scalar/string_functions.hpp"
#include "vellum/planner/expression/bound_function_expression.hpp"
#include "vellum/storage/statistics/string_stats.hpp"

#include <cstring>

namespace vellum {

namespace {

//! The byte count of the UTF-8 sequence a lead byte announces; 0 for a byte that cannot lead.
inline int SequenceLength(unsigned char lead) {
	if ((lead & 0xE0) == 0xC0) {
		return 2;
	}
	if ((lead & 0xF0) == 0xE0) {
		return 3;
	}
	if ((lead & 0xF8) == 0xF0) {
		return 4;
	}
	return 0;
}

//! Converts the non-ASCII character at position: returns the input bytes it covers and sets
//! output_length to the bytes of its conversion, which it writes when WRITE. A byte that does
//! not start a sequence lying within the text, or whose mapping cannot be encoded, passes
//! unchanged, so the two walks agree and always advance.
template <bool IS_UPPER, bool WRITE>
inline idx_t ConvertCharacter(const char *input, idx_t length, idx_t position, char *output, int &output_length) {
	auto lead = static_cast<unsigned char>(input[position]);
	auto expected = SequenceLength(lead);
	if (expected > 0 && position + static_cast<idx_t>(expected) <= length) {
		int decoded_length = 0;
		auto codepoint = Utf8Proc::UTF8ToCodepoint(input + position, decoded_length);
		if (codepoint >= 0) {
			auto converted = IS_UPPER ? Utf8Proc::CodepointToUpper(codepoint) : Utf8Proc::CodepointToLower(codepoint);
			auto converted_length = Utf8Proc::CodepointLength(converted);
			if (converted_length > 0) {
				if (WRITE) {
					Utf8Proc::CodepointToUtf8(converted, output_length, output);
				}
				output_length = converted_length;
				return static_cast<idx_t>(decoded_length);
			}
			if (WRITE) {
				memcpy(output, input + position, static_cast<idx_t>(decoded_length));
			}
			output_length = decoded_length;
			return static_cast<idx_t>(decoded_length);
		}
	}
	if (WRITE) {
		output[0] = input[position];
	}
	output_length = 1;
	return 1;
}

//! The length of the converted text; ascii_only tells whether every byte was below 0x80.
template <bool IS_UPPER>
idx_t ConvertedLength(const char *input, idx_t length, bool &ascii_only) {
	idx_t result = 0;
	idx_t position = 0;
	ascii_only = true;
	while (position < length) {
		// eight ASCII bytes at a time keep their length
		uint64_t word;
		if (position + sizeof(word) <= length) {
			memcpy(&word, input + position, sizeof(word));
			if ((word & 0x8080808080808080ULL) == 0) {
				result += sizeof(word);
				position += sizeof(word);
				continue;
			}
		}
		if (static_cast<unsigned char>(input[position]) < 0x80) {
			result++;
			position++;
			continue;
		}
		ascii_only = false;
		int output_length;
		position += ConvertCharacter<IS_UPPER, false>(input, length, position, nullptr, output_length);
		result += static_cast<idx_t>(output_length);
	}
	return result;
}

//! The byte-table conversion, eight bytes at a time: a byte gains (lowering 'A'-'Z') or loses
//! (raising 'a'-'z') bit 0x20, every other byte is unchanged, exactly as the table has it.
//! Per byte, the low seven bits plus (0x80 - first) reach the top bit when the byte is at least
//! the first letter, plus (0x7F - last) when it is past the last one; neither sum carries into
//! the next byte, and bytes of 0x80 and above are masked out.
template <bool IS_UPPER>
inline void ConvertASCII(const char *input, idx_t length, char *output) {
	constexpr uint64_t ONES = 0x0101010101010101ULL;
	constexpr uint64_t HIGH_BITS = 0x8080808080808080ULL;
	constexpr uint8_t FIRST = IS_UPPER ? 'a' : 'A';
	constexpr uint8_t LAST = IS_UPPER ? 'z' : 'Z';
	idx_t i = 0;
	for (; i + sizeof(uint64_t) <= length; i += sizeof(uint64_t)) {
		uint64_t word;
		memcpy(&word, input + i, sizeof(word));
		const uint64_t low_bits = word & ~HIGH_BITS;
		const uint64_t at_least_first = low_bits + ONES * uint64_t(0x80 - FIRST);
		const uint64_t past_last = low_bits + ONES * uint64_t(0x7F - LAST);
		const uint64_t letters = (at_least_first ^ past_last) & ~word & HIGH_BITS;
		const uint64_t case_bits = letters >> 2;
		word = IS_UPPER ? (word & ~case_bits) : (word | case_bits);
		memcpy(output + i, &word, sizeof(word));
	}
	auto table = IS_UPPER ? StringUtil::ASCII_TO_UPPER_MAP : StringUtil::ASCII_TO_LOWER_MAP;
	for (; i < length; i++) {
		output[i] = static_cast<char>(table[static_cast<unsigned char>(input[i])]);
	}
}

template <bool IS_UPPER>
void Convert(const char *input, idx_t length, char *output) {
	auto table = IS_UPPER ? StringUtil::ASCII_TO_UPPER_MAP : StringUtil::ASCII_TO_LOWER_MAP;
	idx_t position = 0;
	idx_t output_position = 0;
	while (position < length) {
		uint64_t word;
		if (position + sizeof(word) <= length) {
			memcpy(&word, input + position, sizeof(word));
			if ((word & 0x8080808080808080ULL) == 0) {
				ConvertASCII<IS_UPPER>(input + position, sizeof(word), output + output_position);
				position += sizeof(word);
				output_position += sizeof(word);
				continue;
			}
		}
		auto byte = static_cast<unsigned char>(input[position]);
		if (byte < 0x80) {
			output[output_position++] = static_cast<char>(table[byte]);
			position++;
			continue;
		}
		int output_length;
		position += ConvertCharacter<IS_UPPER, true>(input, length, position, output + output_position, output_length);
		output_position += static_cast<idx_t>(output_length);
	}
}

template <bool IS_UPPER>
void CaseConvertFunction(DataChunk &args, ExpressionState &state, Vector &result) {
	UnaryExecutor::Execute<string_t, string_t>(args.columns[0], result, args.RowCount(), [&](string_t input) {
		auto input_data = input.GetData();
		auto input_length = input.GetSize();
		bool ascii_only;
		auto result_length = ConvertedLength<IS_UPPER>(input_data, input_length, ascii_only);
		auto target = StringVector::EmptyString(result, result_length);
		auto target_data = target.GetDataWriteable();
		if (ascii_only) {
			ConvertASCII<IS_UPPER>(input_data, input_length, target_data);
		} else {
			Convert<IS_UPPER>(input_data, input_length, target_data);
		}
		target.Finalize();
		return target;
	});
}

template <bool IS_UPPER>
void CaseConvertFunctionASCII(DataChunk &args, ExpressionState &state, Vector &result) {
	UnaryExecutor::Execute<string_t, string_t>(args.columns[0], result, args.RowCount(), [&](string_t input) {
		auto input_length = input.GetSize();
		auto target = StringVector::EmptyString(result, input_length);
		ConvertASCII<IS_UPPER>(input.GetData(), input_length, target.GetDataWriteable());
		target.Finalize();
		return target;
	});
}

//! Installs the byte-table kernel when the argument's statistics prove it ASCII; the call's
//! result gets no statistics of its own.
template <bool IS_UPPER>
unique_ptr<BaseStatistics> CaseConvertPropagateStats(ClientContext &context, FunctionStatisticsInput &input) {
	if (!StringStats::CanContainUnicode(input.child_stats[0])) {
		input.expr.function.function = CaseConvertFunctionASCII<IS_UPPER>;
	}
	return nullptr;
}

ScalarFunction GetCaseConvertFunction(const char *name, scalar_function_t kernel, function_statistics_t statistics) {
	return ScalarFunction(name, {LogicalType::VARCHAR}, LogicalType::VARCHAR, std::move(kernel), nullptr, nullptr,
	                      statistics);
}

} // namespace

idx_t LowerLength(const char *input_data, idx_t input_length) {
	bool ascii_only;
	return ConvertedLength<false>(input_data, input_length, ascii_only);
}

void LowerCase(const char *input_data, idx_t input_length, char *result_data) {
	Convert<false>(input_data, input_length, result_data);
}

ScalarFunction LowerFun::GetFunction() {
	return GetCaseConvertFunction("lower", CaseConvertFunction<false>, CaseConvertPropagateStats<false>);
}

ScalarFunction UpperFun::GetFunction() {
	return GetCaseConvertFunction("upper", CaseConvertFunction<true>, CaseConvertPropagateStats<true>);
}

} // namespace vellum
