#include "vellum/parser/parsed_data/sample_options.hpp"

#include "vellum/common/helper.hpp"

namespace vellum {

std::string SampleMethodToString(SampleMethod method) {
	return EnumUtil::ToChars(method);
}

SampleOptions::SampleOptions(int64_t seed_p)
    : sample_size(Value::INTEGER(0)), is_percentage(false), method(SampleMethod::INVALID), repeatable(false) {
	if (seed_p >= 0) {
		seed = optional_idx(static_cast<idx_t>(seed_p));
	}
}

unique_ptr<SampleOptions> SampleOptions::Copy() const {
	auto copy = make_uniq<SampleOptions>();
	copy->sample_size = sample_size;
	copy->is_percentage = is_percentage;
	copy->method = method;
	copy->seed = seed;
	copy->repeatable = repeatable;
	return copy;
}

bool SampleOptions::Equals(const SampleOptions *a, const SampleOptions *b) {
	if (a == b) {
		return true;
	}
	if (!a || !b) {
		return false;
	}
	if (a->seed.IsValid() != b->seed.IsValid()) {
		return false;
	}
	if (!a->seed.IsValid()) {
		return true;
	}
	if (a->sample_size != b->sample_size || a->is_percentage != b->is_percentage || a->method != b->method) {
		return false;
	}
	return a->seed.GetIndex() == b->seed.GetIndex();
}

void SampleOptions::SetSeed(idx_t new_seed) {
	seed = optional_idx(new_seed);
}

int64_t SampleOptions::GetSeed() const {
	return seed.IsValid() ? static_cast<int64_t>(seed.GetIndex()) : -1;
}

} // namespace vellum
