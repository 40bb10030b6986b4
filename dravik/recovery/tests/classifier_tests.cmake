# Classifier tests: owned by the classifier work.
