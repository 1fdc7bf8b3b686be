#pragma once

#include "vellum/common/types/validity_mask.hpp"
#include "vellum/storage/compression/compression_function.hpp"

namespace vellum {

//! The uncompressed storage of every transient segment: one record per physical type.
struct UncompressedFun {
	//! Fixed-size types, VARCHAR and BIT (validity); InternalException "Unsupported type for
	//! Uncompressed" for any other.
	static CompressionFunction GetFunction(PhysicalType type);
	static bool TypeIsSupported(PhysicalType type);
};

//! Booleans, integers, floats, intervals and list entries as plain arrays.
struct FixedSizeUncompressed {
	//! InternalException "Unsupported type for FixedSizeUncompressed::GetFunction" for other types.
	static CompressionFunction GetFunction(PhysicalType type);
};

//! Validity masks as bitmaps of one bit per row.
struct ValidityUncompressed {
	static CompressionFunction GetFunction(PhysicalType type);

	//! LOWER_MASKS[n] has the lowest n bits set, UPPER_MASKS[n] the highest n.
	static const validity_t LOWER_MASKS[65];
	static const validity_t UPPER_MASKS[65];

	//! Copies whole 64-bit words of the input bitmap from input_start (a multiple of 64) into
	//! the flat result's mask, starting at row 0.
	static void AlignedScan(data_ptr_t input, idx_t input_start, Vector &result, idx_t scan_count);
	//! ANDs the validity of input rows [input_start, +scan_count) into result rows
	//! [result_offset, +scan_count), leaving every other bit of the result unchanged.
	static void UnalignedScan(data_ptr_t input, idx_t input_size, idx_t input_start, Vector &result,
	                          idx_t result_offset, idx_t scan_count);
};

//! Strings in a dictionary that grows from the end of the segment, with big strings in
//! overflow storage.
struct StringUncompressed {
	static CompressionFunction GetFunction(PhysicalType type);
};

//! Operations the three uncompressed records share: the checkpoint writer, which copies the
//! column into fresh segments filled to capacity, and the skip.
struct UncompressedFunctions {
	//! InternalException "Attempted to dereference unique_ptr that is NULL!" without an
	//! analysis state.
	static unique_ptr<CompressionState> InitCompression(ColumnDataCheckpointData &checkpoint_data,
	                                                    unique_ptr<AnalyzeState> state);
	static void Compress(CompressionState &state_p, Vector &data, idx_t count);
	static void FinalizeCompress(CompressionState &state_p);
	//! Every read position follows from the row index, so there is nothing to skip.
	static void EmptySkip(ColumnSegment &segment, ColumnScanState &state, idx_t skip_count) {
	}
};

} // namespace vellum
