#include "vellum/common/types/hyperloglog.hpp"

#include "vellum/common/types/vector.hpp"

#include <cmath>
#include <cstring>

namespace vellum {

HyperLogLog::HyperLogLog() {
	memset(registers, 0, sizeof(registers));
}

void HyperLogLog::InsertHash(hash_t hash) {
	const auto index = hash & (REGISTER_COUNT - 1);
	// rank of the first set bit among the remaining 58 bits
	const auto rest = (hash >> 6) | (uint64_t(1) << 58);
	const auto rank = uint8_t(__builtin_ctzll(rest) + 1);
	if (rank > registers[index]) {
		registers[index] = rank;
	}
}

void HyperLogLog::Update(Vector &, Vector &hashes, idx_t count) {
	UnifiedVectorFormat format;
	hashes.ToUnifiedFormat(count, format);
	const auto data = UnifiedVectorFormat::GetData<hash_t>(format);
	for (idx_t i = 0; i < count; i++) {
		InsertHash(data[format.sel->GetIndex(i)]);
	}
}

idx_t HyperLogLog::Count() const {
	constexpr double m = double(REGISTER_COUNT);
	constexpr double alpha = 0.709;
	double sum = 0;
	idx_t zeros = 0;
	for (auto value : registers) {
		sum += std::ldexp(1.0, -int(value));
		zeros += value == 0;
	}
	double estimate = alpha * m * m / sum;
	// small cardinalities: linear counting over the empty registers is far more accurate
	if (estimate <= 2.5 * m && zeros != 0) {
		estimate = m * std::log(m / double(zeros));
	}
	return idx_t(estimate);
}

} // namespace vellum
