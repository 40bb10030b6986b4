# pass benchmark helpers
