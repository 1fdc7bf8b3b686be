#pragma once

namespace vellum {

//! A progress report: the amount done out of a total, or an invalid report when the reporter
//! cannot tell.
struct ProgressData {
	double done = 0.0;
	double total = 0.0;
	bool invalid = false;

	//! Marks the report invalid: done 0, total 1.
	void SetInvalid() {
		invalid = true;
		done = 0.0;
		total = 1.0;
	}
	//! Whether the report can be used: not invalid, 0 <= done <= total, total >= 0.
	bool IsValid() const { return !invalid && done >= 0.0 && done <= total && total >= 0.0; }
	//! Rescales a valid report so that its total becomes new_total.
	void Normalize(double new_total) {
		if (total > 0.0) {
			done /= total;
		}
		total = 1.0;
		done *= new_total;
		total *= new_total;
	}
	//! Adds another report's amounts; an invalid report makes this one invalid.
	void Add(const ProgressData &other) {
		done += other.done;
		total += other.total;
		invalid = invalid || other.invalid;
	}
};

} // namespace vellum
