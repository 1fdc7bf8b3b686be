#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/main/config.hpp"
#include "vellum/storage/block_manager.hpp"
#include "vellum/storage/compression/compression_function.hpp"
#include "vellum/storage/compression/constant.hpp"
#include "vellum/storage/compression/uncompressed.hpp"

#include <mutex>

namespace vellum {

namespace {

//! The built-in records by method and physical type. Records are stateless function tables,
//! so one table built on first use serves every database.
class BuiltinCompressionFunctions {
public:
	BuiltinCompressionFunctions() {
		static const PhysicalType UNCOMPRESSED_TYPES[] = {
		    PhysicalType::BOOL,   PhysicalType::UINT8,    PhysicalType::INT8,     PhysicalType::UINT16,
		    PhysicalType::INT16,  PhysicalType::UINT32,   PhysicalType::INT32,    PhysicalType::UINT64,
		    PhysicalType::INT64,  PhysicalType::FLOAT,    PhysicalType::DOUBLE,   PhysicalType::INTERVAL,
		    PhysicalType::LIST,   PhysicalType::UINT128,  PhysicalType::INT128,   PhysicalType::VARCHAR,
		    PhysicalType::BIT};
		for (auto physical_type : UNCOMPRESSED_TYPES) {
			Register(UncompressedFun::GetFunction(physical_type));
		}
		static const PhysicalType CONSTANT_TYPES[] = {
		    PhysicalType::BOOL,   PhysicalType::UINT8,  PhysicalType::INT8,   PhysicalType::UINT16, PhysicalType::INT16,
		    PhysicalType::UINT32, PhysicalType::INT32,  PhysicalType::UINT64, PhysicalType::INT64,  PhysicalType::FLOAT,
		    PhysicalType::DOUBLE, PhysicalType::UINT128, PhysicalType::INT128, PhysicalType::BIT};
		for (auto physical_type : CONSTANT_TYPES) {
			Register(ConstantFun::GetFunction(physical_type));
		}
	}

	optional_ptr<CompressionFunction> Get(CompressionType type, PhysicalType physical_type) {
		for (auto &function : functions) {
			if (function->type == type && function->data_type == physical_type) {
				return function.get();
			}
		}
		return nullptr;
	}

private:
	void Register(CompressionFunction function) {
		functions.push_back(make_uniq<CompressionFunction>(function));
	}

	vector<unique_ptr<CompressionFunction>> functions;
};

BuiltinCompressionFunctions &GetBuiltins() {
	// Built once, thread-safely, on first use; never changed afterwards.
	static BuiltinCompressionFunctions builtins;
	return builtins;
}

} // namespace

optional_ptr<CompressionFunction> CompressionFunctionSet::GetCompressionFunction(CompressionType type,
                                                                                PhysicalType physical_type) {
	return GetBuiltins().Get(type, physical_type);
}

vector<optional_ptr<CompressionFunction>> CompressionFunctionSet::GetCompressionFunctions(PhysicalType physical_type) {
	// The order breaks ties between equal estimates; CONSTANT and EMPTY are applied when
	// segments are flushed and are never candidates.
	static const CompressionType CANDIDATES[] = {
	    CompressionType::COMPRESSION_UNCOMPRESSED, CompressionType::COMPRESSION_RLE,
	    CompressionType::COMPRESSION_BITPACKING,   CompressionType::COMPRESSION_DICTIONARY,
	    CompressionType::COMPRESSION_CHIMP,        CompressionType::COMPRESSION_PATAS,
	    CompressionType::COMPRESSION_ALP,          CompressionType::COMPRESSION_ALPRD,
	    CompressionType::COMPRESSION_FSST,         CompressionType::COMPRESSION_ZSTD,
	    CompressionType::COMPRESSION_ROARING,      CompressionType::COMPRESSION_DICT_FSST};
	vector<optional_ptr<CompressionFunction>> result;
	for (auto type : CANDIDATES) {
		auto function = GetBuiltins().Get(type, physical_type);
		if (function) {
			result.push_back(function);
		}
	}
	return result;
}

idx_t CompressionInfo::GetBlockSize() const {
	return block_manager.GetBlockSize();
}

optional_ptr<CompressionFunction> DBConfig::GetCompressionFunction(CompressionType type,
                                                                   PhysicalType physical_type) const {
	return CompressionFunctionSet::GetCompressionFunction(type, physical_type);
}

} // namespace vellum
