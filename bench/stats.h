#pragma once

#include <string>
#include <vector>

// Quantile q (0..1) of the values, nearest rank; 0 for none.
double quantile(std::vector<double> values, double q);
// "median 12.3 ms, p95 15.0 ms, p99 17.2 ms (n frames)" from seconds.
std::string frameSummary(const std::vector<double>& seconds);

// Resident memory of this process now, and its peak, in bytes.
long residentBytes();
long peakResidentBytes();
// Seconds from this process's start to now, from the kernel's start stamp
// (10 ms steps).
double secondsSinceProcessStart();
