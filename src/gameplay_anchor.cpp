// Keeps the gameplay library non-empty while its folders fill up.
