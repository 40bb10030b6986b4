# classifier benchmark
